#include "app/start.h"

#include "app/command_line.h"
#include "core/settings/settings_file.h"
#include "gui/page_details/frm_html.h"
#include "gui/platform/qt_platform.h"

#include <QApplication>
#include <QIcon>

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

    // The sizes window managers draw (title bars, task switchers). Every size given here is
    // decoded and sent to the X server when a window is shown, so the large ones, which only
    // the launcher's icon theme needs, would cost every start-up without being seen.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/pagewright-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
}

int runPagewright(int argc, char** argv) {
    if (const std::optional<int> answered = answerCommandLine(argc, argv))
        return *answered;
    QApplication app(argc, argv);
    setUpApplication();

    QtPlatform desktop;
    frmHTML window(desktop.platform(),
                   SettingsFiles::forProgramFolder(desktop.platform().desktop.programFolder()));
    window.show();
    return QApplication::exec();
}

} // namespace pw
