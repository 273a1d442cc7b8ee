/*
 * Sets the application's name, version and desktop file name, then opens the page details window
 * with the settings file chosen from the program's folder and runs the event loop until the
 * program ends.
 */
#include "main/start.h"

#include "page_details/frm_html.h"
#include "platform/qt_platform.h"
#include "settings/settings_file.h"

#include <QApplication>

namespace pw {

int runPagewright(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pagewright"));
    QApplication::setApplicationVersion(QStringLiteral(PAGEWRIGHT_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("pagewright"));

    // Declared before the window, so it outlives it; the window keeps a reference to its Platform.
    QtPlatform desktop;
    frmHTML window(desktop.platform(), settingsFilePath(desktop.platform().desktop.programFolder()));
    window.show();
    return QApplication::exec();
}

} // namespace pw
