// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace pw {

// Answers --help and --version on standard output, before any window or display is needed.
// Returns the exit code when the command line was answered so, or nothing when the program
// is to start as usual. Options it does not know are left to QApplication (-platform, -style).
std::optional<int> answerCommandLine(int argc, char** argv);

} // namespace pw
