// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <functional>

namespace pw::test {

// The outcome of work run in a forked child: what it sent back, or that it had to be killed.
struct ChildOutcome {
    bool finished = false; // false: still running at the deadline, then killed
    bool exitedCleanly = false;
    QByteArray output;
};

// Runs work in a child process and returns what it produced. Used where the test must change
// process-wide limits or identity, and where a fault would hang the test instead of failing it.
ChildOutcome runInChild(const std::function<QByteArray()>& work, int timeoutMs = 10000);

} // namespace pw::test
