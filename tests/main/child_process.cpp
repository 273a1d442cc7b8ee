// SPDX-License-Identifier: GPL-3.0-or-later
#include "child_process.h"

#include <QElapsedTimer>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pw::test {

// Forks once; the child runs work, writes all of its bytes into the pipe and leaves with _exit(0),
// or _exit(2) if a write fails, while the parent reads until end of file or the deadline.
ChildOutcome runInChild(const std::function<QByteArray()>& work, int timeoutMs) {
    int fds[2];
    if (::pipe(fds) != 0)
        qFatal("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0)
        qFatal("fork failed");
    if (pid == 0) {
        ::close(fds[0]);
        // Work runs only in the child, so whatever it changes in process state never reaches the
        // parent.
        const QByteArray out = work();
        qsizetype sent = 0;
        // A write may take fewer bytes than asked, so the loop resumes from sent until all of out
        // is written.
        while (sent < out.size()) {
            const ssize_t n = ::write(fds[1], out.constData() + sent, size_t(out.size() - sent));
            if (n <= 0)
                ::_exit(2);
            sent += n;
        }
        // _exit: the child must not run the parent's exit handlers or leak checks.
        ::_exit(0);
    }
    ::close(fds[1]);

    ChildOutcome outcome;
    QElapsedTimer clock;
    clock.start();
    bool eof = false;
    while (!eof) {
        // The deadline is rechecked on each pass, e.g. a timeout of 10000 with 9990 ms gone lets
        // poll wait only 10 ms more.
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            break;
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            eof = true;
        else
            outcome.output.append(buffer, n);
    }
    ::close(fds[0]);
    int status = 0;
    // Without end of file the child outlived the deadline: it is killed and reaped, finished stays
    // false and output keeps what arrived.
    if (!eof) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return outcome;
    }
    ::waitpid(pid, &status, 0);
    outcome.finished = true;
    // A status other than 0, such as 2 from a failed write, or death by a signal leaves
    // exitedCleanly false.
    outcome.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

} // namespace pw::test
