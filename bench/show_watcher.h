// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Start-up instrumentation shared by the start-up probes. Linking show_watcher.cpp into an
// executable hooks the QApplication as it is constructed; the first top-level window to be
// exposed then has that expose handled at once ("painted": its content painted and flushed),
// and the process ends when the event loop next answers ("shown"). It prints
// "mark <name> <CLOCK_MONOTONIC ns>" lines for the start-up timer, "cpu shown <ns>", the
// processor time the process had used by then, and "rss peak <KiB>", its peak resident memory.

namespace pw::bench {

int64_t monotonicNs();

// Records the moment main() is entered.
void markMain();

} // namespace pw::bench
