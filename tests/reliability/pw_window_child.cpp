// SPDX-License-Identifier: GPL-3.0-or-later
// A child process for the window-level reliability tests: builds one real window with a
// RecordingPlatform, runs one command under whatever faults its parent arranged (a preloaded
// fault shim, a file-size limit, another user) and prints the outcome as one line of JSON.
//
//   pw_window_child --command save --window code|details|settings --path FILE
//                   --settings FILE [--fsize-limit N]
//   pw_window_child --command open --window code|details --path FILE --previous FILE
//                   --settings FILE
//   pw_window_child --command settings --user FILE --program FILE [--dialog-only 1]
//
// Exits with 0 once the outcome is printed, 2 on wrong arguments.

#include "window_scenario.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

using namespace pw::test;

namespace {

int usage(const char* why) {
    std::fprintf(stderr, "pw_window_child: %s\n", why);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QString command, windowName, path, previous, settings, user, program;
    bool dialogOnly = false;
    long long fsizeLimit = -1;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc)
            return usage("every option takes a value");
        const char* arg = argv[i];
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        if (!std::strcmp(arg, "--command"))
            command = value;
        else if (!std::strcmp(arg, "--window"))
            windowName = value;
        else if (!std::strcmp(arg, "--path"))
            path = value;
        else if (!std::strcmp(arg, "--previous"))
            previous = value;
        else if (!std::strcmp(arg, "--settings"))
            settings = value;
        else if (!std::strcmp(arg, "--user"))
            user = value;
        else if (!std::strcmp(arg, "--program"))
            program = value;
        else if (!std::strcmp(arg, "--dialog-only"))
            dialogOnly = value == QLatin1String("1");
        else if (!std::strcmp(arg, "--fsize-limit"))
            fsizeLimit = value.toLongLong();
        else
            return usage("unknown option");
    }
    if (command == QLatin1String("settings")) {
        const QByteArray line = runSettingsRound(user, program, dialogOnly).toJson() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        return 0;
    }
    Window window;
    if (!windowByName(windowName, &window))
        return usage("--window names no window");
    if (path.isEmpty())
        return usage("--path is required");

    // Only now: building the window must not be what the limit strikes.
    if (fsizeLimit >= 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(fsizeLimit), rlim_t(fsizeLimit)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return usage("setrlimit failed");
    }

    CommandOutcome outcome;
    if (command == QLatin1String("save"))
        outcome = runSave(window, path, settings);
    else if (command == QLatin1String("open") && window != Window::Settings)
        outcome = runOpen(window, path, previous, settings);
    else
        return usage("--command is save or open (open: code or details)");
    const QByteArray line = outcome.toJson() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    return 0;
}
