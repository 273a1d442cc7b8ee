// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/qt_platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

namespace pw {

void QtDesktop::setWaitCursor(bool busy) {
    if (busy) {
        ++depth_;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (depth_ > 0) {
        --depth_;
        QApplication::restoreOverrideCursor();
    }
}

QString QtDesktop::programFolder() {
    return QCoreApplication::applicationDirPath();
}

void QtDesktop::endProgram() {
    // Hiding sends no close event, so no window's close handling runs; exit() then leaves
    // the main loop and every modal loop nested in it.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        window->hide();
    QCoreApplication::exit(0);
}

bool QtDesktop::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

QtPlatform::QtPlatform() : platform_{messages_, fileDialogs_, printer_, clipboard_, desktop_} {}

} // namespace pw
