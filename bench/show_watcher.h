#pragma once

#include <cstdint>

// Start-up instrumentation shared by the start-up probes. Linking show_watcher.cpp into an
// executable hooks the QApplication as it is constructed; the first top-level window to be
// exposed then ends the process right after that expose (and the painting it triggers) has
// been handled, printing "mark <name> <CLOCK_MONOTONIC ns>" lines for the start-up timer, and
// "cpu shown <ns>", the processor time the process had used by then.

namespace pw::bench {

int64_t monotonicNs();

// Records the moment main() is entered.
void markMain();

} // namespace pw::bench
