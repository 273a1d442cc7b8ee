// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/start.h"

#include "app/command_line.h"
#include "app/ending_signals.h"
#include "app/recovery_offer.h"
#include "app/translations.h"
#include "app/window_icon.h"
#include "core/recovery/recovery_store.h"
#include "core/settings/settings_file.h"
#include "gui/code_window/code_window.h"
#include "gui/page_details/page_details_window.h"
#include "gui/platform/qt_platform.h"

#include <QApplication>
#include <QDateTime>
#include <QStandardPaths>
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
    MainWindowOptions options;
    options.dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    options.files = namedFiles(QCoreApplication::arguments());
    return runMainWindow(desktop.platform(), options);
}

int runMainWindow(Platform& platform, const MainWindowOptions& options) {
    EndingSignals endings;
    removeOldDiscarded(options.dataFolder, QDateTime::currentDateTimeUtc());
    RecoveryPlace place(options.dataFolder);
    PageDetailsWindow window(platform,
                             SettingsFiles::forProgramFolder(platform.desktop.programFolder()));
    RecoveryController recovery(window, place, platform, options.recoveryDelayMs);
    const auto endNow = [&recovery, &platform] {
        recovery.endWithoutQuestions();
        platform.desktop.endProgram();
    };
    QObject::connect(&endings, &EndingSignals::endRequested, &window, endNow);
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &window, endNow);

    // Held until the program ends, so another one starting now does not offer them too.
    EarlierCopies earlier(options.dataFolder);
    const OfferedCopy offered =
        offerEarlierCopies(platform, earlier, QDateTime::currentDateTimeUtc());
    // A signal while the question showed: its loop has ended, and no later loop would.
    if (recovery.endedWithoutQuestions())
        return 0;
    if (offered.copy)
        applyRecoveredPage(window, *offered.copy);
    window.show();
    // The named files open once the window is up, so their questions have a window to show
    // on; a recovered code window comes first.
    QTimer::singleShot(0, &window, [&] {
        if (offered.copy) {
            // The earlier copy goes only once this run's copy holds everything it held.
            const auto adopt = [&] {
                if (recovery.update())
                    (void)earlier.remove(offered.file);
            };
            if (offered.copy->code) {
                QObject::connect(&window, &PageDetailsWindow::codeWindowOpened, &window, adopt,
                                 Qt::SingleShotConnection);
                openRecoveredCode(window, *offered.copy->code);
            } else {
                adopt();
            }
        }
        if (!recovery.endedWithoutQuestions())
            openNamedFiles(window, platform, options.files);
    });
    if (options.started)
        QTimer::singleShot(0, &window, [&] { options.started(window); });
    const int exitCode = QApplication::exec();
    if (!recovery.endedWithoutQuestions())
        recovery.endNormally();
    return exitCode;
}

} // namespace pw
