// SPDX-License-Identifier: GPL-3.0-or-later
// A child process for the reliability tests: performs one save chosen by its arguments, under
// whatever faults its parent arranged (a preloaded fault shim, a file-size limit, another
// user), and reports the outcome on stdout so the parent can judge it from outside.
//
//   pw_fault_child --via helper --path FILE --data BYTES_FILE [--fsize-limit N]
//       One save of the bytes in BYTES_FILE to FILE. Prints "OK" or "FAIL<TAB>message" and
//       exits with 0 or 1 (2: wrong arguments or unreadable input).
//   pw_fault_child --via helper --path FILE --data A_FILE --alternate B_FILE [--count N]
//       Saves A, B, A, B ... to FILE, printing "ready" first and "saved" after each save,
//       N saves or until killed. A failed save prints "FAIL<TAB>message" and exits with 1.
//       With --await-go 1 it first waits for a line on stdin, so a parent can start it ahead
//       of time and let it loose at a moment of its choosing.
//
// --pieces N hands the bytes to the helper N bytes at a time, as the code window's Save does.
//
// --fsize-limit lowers RLIMIT_FSIZE and ignores SIGXFSZ, so a write past the limit fails with
// EFBIG as on a full disk (root is bound by the limit too).

#include "core/io/file_io.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using SaveFn = std::function<pw::Result<void>(const QString& path, const QByteArray& bytes)>;

qsizetype g_pieceSize = 0; // 0: the whole content at once

// How a save reaches the disk. "helper" calls the safe-write helper itself; saves through a
// window's command are added here as further entries.
const std::map<std::string, SaveFn>& saveRoutes() {
    static const std::map<std::string, SaveFn> routes = {
        {"helper", [](const QString& path, const QByteArray& bytes) {
             if (g_pieceSize <= 0)
                 return pw::writeFileSafely(path, bytes);
             qsizetype from = 0;
             return pw::writeFileSafely(path, [&]() -> std::optional<QByteArrayView> {
                 if (from == bytes.size())
                     return std::nullopt;
                 const qsizetype size = std::min(g_pieceSize, bytes.size() - from);
                 from += size;
                 return QByteArrayView(bytes).sliced(from - size, size);
             });
         }}};
    return routes;
}

int usage(const char* why) {
    std::fprintf(stderr, "pw_fault_child: %s\n", why);
    return 2;
}

bool loadBytes(const QString& path, QByteArray& out) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    out = file.readAll();
    return true;
}

// Unbuffered, so a line reaches the parent even if the next moment brings SIGKILL.
void say(const QByteArray& line) {
    const QByteArray text = line + '\n';
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n =
            ::write(STDOUT_FILENO, text.constData() + done, size_t(text.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

void reportFailure(const pw::Result<void>& result) {
    // Keep the message on one line; the parent reads line by line.
    QString message = result.errorText();
    message.replace(QLatin1Char('\n'), QLatin1Char(' '));
    say("FAIL\t" + message.toUtf8());
}

} // namespace

int main(int argc, char** argv) {
    // The program's name, so that its cache folder is the program's own.
    QCoreApplication::setApplicationName(QStringLiteral("Pagewright"));
    QString via, path, dataPath, alternatePath;
    long long fsizeLimit = -1;
    long long count = -1;
    bool awaitGo = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (!hasValue)
            return usage("every option takes a value");
        const QString value = QString::fromLocal8Bit(argv[++i]);
        if (!std::strcmp(arg, "--via"))
            via = value;
        else if (!std::strcmp(arg, "--path"))
            path = value;
        else if (!std::strcmp(arg, "--data"))
            dataPath = value;
        else if (!std::strcmp(arg, "--alternate"))
            alternatePath = value;
        else if (!std::strcmp(arg, "--fsize-limit"))
            fsizeLimit = value.toLongLong();
        else if (!std::strcmp(arg, "--pieces"))
            g_pieceSize = value.toLongLong();
        else if (!std::strcmp(arg, "--count"))
            count = value.toLongLong();
        else if (!std::strcmp(arg, "--await-go"))
            awaitGo = value == QLatin1String("1");
        else
            return usage("unknown option");
    }
    const auto route = saveRoutes().find(via.toStdString());
    if (route == saveRoutes().end())
        return usage("--via names no known route");
    if (path.isEmpty() || dataPath.isEmpty())
        return usage("--path and --data are required");

    QByteArray contents[2];
    if (!loadBytes(dataPath, contents[0]))
        return usage("cannot read --data");
    if (!alternatePath.isEmpty() && !loadBytes(alternatePath, contents[1]))
        return usage("cannot read --alternate");

    if (fsizeLimit >= 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(fsizeLimit), rlim_t(fsizeLimit)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return usage("setrlimit failed");
    }

    if (alternatePath.isEmpty()) {
        const pw::Result<void> result = route->second(path, contents[0]);
        if (!result) {
            reportFailure(result);
            return 1;
        }
        say("OK");
        return 0;
    }

    if (awaitGo) {
        char c = 0;
        while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
        }
        if (c != '\n')
            return 2; // the parent went away without letting it start
    }
    say("ready");
    for (long long n = 0; count < 0 || n < count; ++n) {
        const pw::Result<void> result = route->second(path, contents[n % 2]);
        if (!result) {
            reportFailure(result);
            return 1;
        }
        say("saved");
    }
    return 0;
}
