// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/start.h"

// All start-up and command-line handling happens in runPagewright; its result is the process exit
// code.
int main(int argc, char** argv) {
    return pw::runPagewright(argc, argv);
}
