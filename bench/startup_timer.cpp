// SPDX-License-Identifier: GPL-3.0-or-later
// Times start-up probes as whole processes: the clock starts just before the process is
// spawned, so loading the program and its libraries counts, and stops at the probe's "shown"
// mark. Runs the probes in turns, so a change in the machine's load strikes each alike, and
// reports the median of each mark, the peak resident memory, and each probe's ratio to the
// first one, the floor.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

int64_t monotonicNs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

struct Run {
    bool ok = false;
    std::vector<std::pair<std::string, double>> marksMs; // since spawn
    double exitedMs = 0;
};

// One run of the probe; a probe that shows nothing within the time limit is killed.
Run runOnce(char** argv, int timeoutMs) {
    Run run;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    pid_t pid = 0;
    const int64_t start = monotonicNs();
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(spawned));
        ::close(fds[0]);
        return run;
    }
    std::string output;
    bool timedOut = false;
    for (;;) {
        const int64_t left = timeoutMs - (monotonicNs() - start) / 1000000;
        pollfd p{fds[0], POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, int(left)) == 0) {
            timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        output.append(buffer, size_t(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitedMs = double(monotonicNs() - start) / 1e6;
    std::istringstream lines(output);
    std::string word, name;
    long long ns = 0;
    while (lines >> word >> name >> ns) {
        if (word == "mark")
            run.marksMs.emplace_back(name, double(ns - start) / 1e6);
        else if (word == "cpu")
            run.marksMs.emplace_back("cpu:" + name, double(ns) / 1e6);
        else if (word == "rss")
            run.marksMs.emplace_back("rss:" + name, double(ns) / 1024); // KiB to MiB
    }
    run.ok = !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
             std::any_of(run.marksMs.begin(), run.marksMs.end(),
                         [](const auto& m) { return m.first == "shown"; });
    if (!run.ok)
        std::fprintf(stderr, "%s did not report a shown window%s\n", argv[0],
                     timedOut ? " in time" : "");
    return run;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int usage() {
    std::fprintf(stderr, "usage: pw_startup_timer [--runs N] [--warmup N] "
                         "-- LABEL PROBE [ARGS...] [::: LABEL PROBE [ARGS...]]...\n"
                         "The first probe is the floor the others are compared with.\n");
    return 2;
}

struct Probe {
    std::string label;
    std::vector<char*> argv; // ends with a null pointer
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> marks;
};

double medianOf(const Probe& probe, const std::string& mark) {
    const auto found = probe.marks.find(mark);
    return found == probe.marks.end() ? 0 : median(found->second);
}

void printProbe(const Probe& probe) {
    std::printf("%s\n  %-16s %8s %8s %8s\n", probe.label.c_str(), "mark", "median", "min",
                "max");
    for (const std::string& name : probe.order) {
        const std::vector<double>& v = probe.marks.at(name);
        std::printf("  %-16s %8.1f %8.1f %8.1f\n", name.c_str(), median(v),
                    *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    }
}

} // namespace

int main(int argc, char** argv) {
    int runs = 20;
    int warmup = 2;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--")
            break;
        if (i + 1 >= argc)
            return usage();
        if (arg == "--runs")
            runs = std::atoi(argv[++i]);
        else if (arg == "--warmup")
            warmup = std::atoi(argv[++i]);
        else
            return usage();
    }
    if (i + 2 >= argc || runs < 1 || warmup < 0)
        return usage();
    std::vector<Probe> probes;
    for (++i; i < argc; ++i) {
        if (probes.empty() || std::string(argv[i]) == ":::") {
            if (std::string(argv[i]) == ":::")
                ++i;
            if (i + 1 >= argc)
                return usage();
            probes.push_back({argv[i], {}, {}, {}});
            continue;
        }
        probes.back().argv.push_back(argv[i]);
    }
    for (Probe& probe : probes) {
        if (probe.argv.empty())
            return usage();
        probe.argv.push_back(nullptr);
    }

    // Warm-up runs bring the programs and their libraries into the page cache, like any start
    // but the first after boot; they are not counted.
    for (int w = 0; w < warmup; ++w)
        for (Probe& probe : probes)
            if (!runOnce(probe.argv.data(), 20000).ok)
                return 1;
    // Each round starts one probe later, so every probe runs in every place of the round as
    // often as the others: a place that is slower (seen: every second one) strikes all alike.
    for (int r = 0; r < runs; ++r) {
        for (size_t k = 0; k < probes.size(); ++k) {
            Probe& probe = probes[(size_t(r) + k) % probes.size()];
            const Run run = runOnce(probe.argv.data(), 20000);
            if (!run.ok)
                return 1;
            for (const auto& [name, value] : run.marksMs) {
                if (!probe.marks.count(name))
                    probe.order.push_back(name);
                probe.marks[name].push_back(value);
            }
            probe.marks["(exited)"].push_back(run.exitedMs);
        }
    }
    std::printf("%d runs of each probe in turns (%d warm-up runs not counted); ms since the "
                "process was spawned (cpu: processor time used by then; rss: peak resident "
                "memory in MiB)\n",
                runs, warmup);
    for (Probe& probe : probes) {
        probe.order.push_back("(exited)");
        printProbe(probe);
    }
    const Probe& floor = probes.front();
    std::printf("\n| Probe | first paint | answering | cpu | peak RSS | paint ratio | RSS ratio |\n"
                "|---|---|---|---|---|---|---|\n");
    for (const Probe& probe : probes)
        std::printf("| %s | %.1f ms | %.1f ms | %.1f ms | %.1f MiB | %.2f | %.2f |\n",
                    probe.label.c_str(), medianOf(probe, "painted"), medianOf(probe, "shown"),
                    medianOf(probe, "cpu:shown"), medianOf(probe, "rss:peak"),
                    medianOf(probe, "painted") / medianOf(floor, "painted"),
                    medianOf(probe, "rss:peak") / medianOf(floor, "rss:peak"));
    return 0;
}
