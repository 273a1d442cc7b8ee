#pragma once

namespace pw {

// Starts Pagewright: the page details window as the main window. Returns the exit code.
int runPagewright(int argc, char** argv);

} // namespace pw
