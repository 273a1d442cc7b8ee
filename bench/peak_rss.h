// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace pw::bench {

// The most memory this process has held resident so far (getrusage's ru_maxrss), in bytes.
inline int64_t peakRssBytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return int64_t(usage.ru_maxrss) * 1024; // Linux reports kilobytes
}

// The memory resident right now, from /proc/self/statm.
inline int64_t currentRssBytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return int64_t(resident) * ::sysconf(_SC_PAGESIZE);
}

} // namespace pw::bench
