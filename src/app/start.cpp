// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/start.h"

#include "app/command_line.h"
#include "app/translations.h"
#include "app/window_icon.h"
#include "core/settings/settings_file.h"
#include "gui/page_details/page_details_window.h"
#include "gui/platform/qt_platform.h"

#include <QApplication>
#include <QTimer>

// The icon resources live in the static library; nothing refers to them by symbol, so the
// linker would drop them unless they are registered explicitly (outside any namespace).
static void registerIconResources() {
    Q_INIT_RESOURCE(pagewright);
}

namespace pw {

void setUpApplication() {
    registerIconResources();
    QApplication::setApplicationName(QStringLiteral("Pagewright"));
    QApplication::setApplicationVersion(QStringLiteral(PAGEWRIGHT_VERSION));
    // Matches the installed launcher's file name, so the desktop finds its name and icon.
    QApplication::setDesktopFileName(QStringLiteral(PAGEWRIGHT_APP_ID));

    QApplication::setWindowIcon(windowIcon());
}

int runPagewright(int argc, char** argv) {
    if (const std::optional<int> answered = answerCommandLine(argc, argv))
        return *answered;
    QApplication app(argc, argv);
    setUpApplication();
    loadTranslations();

    QtPlatform desktop;
    PageDetailsWindow window(desktop.platform(), SettingsFiles::forProgramFolder(
                                                     desktop.platform().desktop.programFolder()));
    window.show();
    // The named files open once the window is up, so their questions have a window to show on.
    const QStringList files = namedFiles(QCoreApplication::arguments());
    QTimer::singleShot(0, &window, [&] { openNamedFiles(window, desktop.platform(), files); });
    return QApplication::exec();
}

} // namespace pw
