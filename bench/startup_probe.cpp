// SPDX-License-Identifier: GPL-3.0-or-later
// Pagewright's own start-up, unchanged: the same function main() calls. show_watcher.cpp ends
// the process once the page details window has been shown.

#include "app/start.h"
#include "show_watcher.h"

int main(int argc, char** argv) {
    pw::bench::markMain();
    return pw::runPagewright(argc, argv);
}
