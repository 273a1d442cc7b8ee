// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs pw_fault_child under a fault and tells what it saw, for the reliability tests.
namespace pw::test {

constexpr unsigned kNobodyId = 65534;

QString faultChildPath();
// The child that runs a command of a real window (pw_window_child).
QString windowChildPath();
// Empty in builds with sanitizers, where the shim is not built.
QString faultShimPath();

// Who runs the child: this process's user, or the unprivileged "nobody" (through setpriv
// when this process is root, since root ignores permission bits).
enum class RunAs { Self, Nobody };

// Whether RunAs::Nobody can be arranged here; if not, why not.
bool canRunAsNobody(QString* whyNot);

struct ChildRun {
    bool started = false;
    bool timedOut = false; // killed after the wait ran out
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    bool ok() const { return started && exitCode == 0 && out.trimmed() == "OK"; }
    // The message after "FAIL<TAB>", or empty when the child did not report a failure.
    QString failure() const;
};

// Runs the child (pw_fault_child unless another program is named) with the given arguments
// and extra environment, killing it after timeoutMs. RunAs::Nobody runs a copy of the child
// kept in copyFolder, which nobody can reach.
ChildRun runFaultChild(const QStringList& args, const QProcessEnvironment& extraEnv,
                       RunAs runAs = RunAs::Self, const QString& copyFolder = {},
                       const QString& program = {}, int timeoutMs = 60000);

QByteArray sha256(const QByteArray& bytes);
// The names in a folder, sorted, without "." and "..", hidden ones included.
QStringList entriesOf(const QString& folder);

} // namespace pw::test
