// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace pw {

// Gives the application its name, version, desktop file name and window icon. Every window
// shows that icon unless it sets its own; the screenshot tool calls this too, so its pictures
// show the program as users see it.
void setUpApplication();

// Starts Pagewright: the page details window as the main window. Returns the exit code.
int runPagewright(int argc, char** argv);

} // namespace pw
