// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/platform/platform.h"
#include "gui/recovery/recovery_controller.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace pw {

class PageDetailsWindow;

// Gives the application its name, version, desktop file name and window icon. Every window
// shows that icon unless it sets its own; the screenshot tool calls this too, so its pictures
// show the program as users see it.
void setUpApplication();

// Starts Pagewright: the page details window as the main window. Returns the exit code.
int runPagewright(int argc, char** argv);

struct MainWindowOptions {
    QString dataFolder; // the recovery copies live in its recovery/ folder
    int recoveryDelayMs = kRecoveryDelayMs;
    // Files named on the command line, opened once the window shows.
    QStringList files;
    // Runs from the event loop once the window shows (and a recovered code window opens).
    std::function<void(PageDetailsWindow&)> started;
};

// Runs the page details window in the running QApplication until the program ends, with
// recovery around it: copies of an earlier run offered before the window takes input, this
// run's copy kept while anything is unsaved, and SIGTERM, SIGHUP, SIGINT and the desktop
// session's end writing it and ending the program without questions. Returns the exit code.
int runMainWindow(Platform& platform, const MainWindowOptions& options);

} // namespace pw
