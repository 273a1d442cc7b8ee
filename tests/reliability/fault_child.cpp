// SPDX-License-Identifier: GPL-3.0-or-later
#include "fault_child.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace pw::test {

QString faultChildPath() {
    return QStringLiteral(PW_FAULT_CHILD);
}
QString windowChildPath() {
    return QStringLiteral(PW_WINDOW_CHILD);
}
QString faultShimPath() {
    return QStringLiteral(PW_FAULT_SHIM);
}

// When this process is not root it returns true without touching whyNot, so only a root caller's
// whyNot pointer has to be valid.
bool canRunAsNobody(QString* whyNot) {
    if (::geteuid() != 0)
        return true; // already unprivileged: permission bits apply as they are
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) {
        *whyNot = QStringLiteral("setpriv is not installed; root ignores permission bits");
        return false;
    }
    return true;
}

// Trimming drops the trailing newline, and mid(5) skips the five bytes of "FAIL\t": "FAIL\tdisk
// full\n" gives "disk full". Output that begins with anything else, such as
// "ready\nsaved\nFAIL\t...", gives an empty string.
QString ChildRun::failure() const {
    const QByteArray line = out.trimmed();
    if (!line.startsWith("FAIL\t"))
        return {};
    return QString::fromUtf8(line.mid(5));
}

ChildRun runFaultChild(const QStringList& args, const QProcessEnvironment& extraEnv, RunAs runAs,
                       const QString& copyFolder, const QString& childProgram, int timeoutMs) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Keys in extraEnv replace the system values of the same name.
    env.insert(extraEnv);
    process.setProcessEnvironment(env);

    QString program = childProgram.isEmpty() ? faultChildPath() : childProgram;
    QStringList arguments = args;
    if (runAs == RunAs::Nobody) {
        // The build folder need not be reachable by nobody; a copy beside the test data is.
        const QString copy = copyFolder + QLatin1Char('/') + QFileInfo(program).fileName();
        // An existing copy is reused as it is and not refreshed, so the permissions are widened
        // only when the file is first copied.
        if (!QFile::exists(copy)) {
            QFile::copy(program, copy);
            QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOther |
                                            QFile::ReadOther | QFile::ExeGroup | QFile::ReadGroup);
        }
        program = copy;
        // The prepends run in reverse, so the command becomes: setpriv --reuid=65534 --regid=65534
        // --clear-groups <copy> <args...>.
        if (::geteuid() == 0) {
            arguments.prepend(program);
            arguments.prepend(QStringLiteral("--clear-groups"));
            arguments.prepend(QStringLiteral("--regid=%1").arg(kNobodyId));
            arguments.prepend(QStringLiteral("--reuid=%1").arg(kNobodyId));
            program = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        }
    }
    process.start(program, arguments);
    ChildRun run;
    // If the start fails, the run comes back with started false and exitCode -1.
    run.started = process.waitForStarted(10000);
    if (!run.started)
        return run;
    // A child still running after timeoutMs is killed and given up to ten more seconds to end.
    if (!process.waitForFinished(timeoutMs)) {
        run.timedOut = true;
        process.kill();
        process.waitForFinished(10000);
    }
    // A killed or crashed child ends with a crash exit, so its exitCode stays -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QByteArray sha256(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace pw::test
