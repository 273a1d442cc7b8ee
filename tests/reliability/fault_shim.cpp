// SPDX-License-Identifier: GPL-3.0-or-later
// LD_PRELOAD library that makes chosen file system calls fail for real, so that a child process
// can run the safe-write helper under faults that a test cannot otherwise provoke on demand.
//
//   PW_FAULT_PREFIX  only calls on paths that start with this text are touched (a test's own
//                    temporary folder); every other call passes straight through.
//   PW_FAULT         comma-separated faults, each CALL[:ERRNO][@N]:
//                      CALL   fdatasync, fsync, rename (also renameat, renameat2), linkat, write,
//                             pwrite (also pwrite64), read
//                      ERRNO  EIO (default), ENOSPC, EFBIG, EDQUOT, EROFS, EACCES
//                      N      fail only the N-th matching call (1-based); "N+" the N-th and every
//                             later one; all of them if absent
//                    A failing write first stores half of its bytes and reports a short
//                    write, as a filling disk does; the following writes then fail. A failing
//                    read reads nothing. A name relative to a folder descriptor counts as the
//                    folder's path followed by the name.
//
// Built only without sanitizers: the address sanitizer's runtime must come first in the
// process and refuses to run beneath a preloaded library.

#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

enum Call { kFdatasync, kFsync, kRename, kLinkat, kWrite, kPwrite, kRead, kCallCount };

const char* const kCallNames[kCallCount] = {"fdatasync", "fsync", "rename", "linkat",
                                            "write",     "pwrite", "read"};

struct Fault {
    bool active = false;
    int error = EIO;
    long nth = 0; // 0: every matching call
    bool andLater = false;
    std::atomic<long> seen{0};
    std::atomic<bool> shortWriteDone{false};
};

Fault g_faults[kCallCount];
const char* g_prefix = nullptr;
std::atomic<bool> g_configured{false};

int errnoByName(const char* name, size_t len) {
    struct Named {
        const char* name;
        int value;
    };
    static const Named names[] = {{"EIO", EIO},       {"ENOSPC", ENOSPC}, {"EFBIG", EFBIG},
                                  {"EDQUOT", EDQUOT}, {"EROFS", EROFS},   {"EACCES", EACCES}};
    for (const Named& n : names) {
        if (std::strlen(n.name) == len && std::strncmp(n.name, name, len) == 0)
            return n.value;
    }
    std::fprintf(stderr, "fault shim: unknown errno name '%.*s'\n", int(len), name);
    std::abort();
}

void parseFault(const char* begin, const char* end) {
    const char* colon = static_cast<const char*>(std::memchr(begin, ':', size_t(end - begin)));
    const char* at = static_cast<const char*>(std::memchr(begin, '@', size_t(end - begin)));
    const char* nameEnd = colon ? colon : (at ? at : end);
    const size_t nameLen = size_t(nameEnd - begin);
    for (int c = 0; c < kCallCount; ++c) {
        if (std::strlen(kCallNames[c]) == nameLen &&
            std::strncmp(kCallNames[c], begin, nameLen) == 0) {
            Fault& f = g_faults[c];
            f.active = true;
            if (colon)
                f.error = errnoByName(colon + 1, size_t((at ? at : end) - colon - 1));
            if (at) {
                char* after = nullptr;
                f.nth = std::strtol(at + 1, &after, 10);
                f.andLater = after && *after == '+';
            }
            return;
        }
    }
    std::fprintf(stderr, "fault shim: unknown call '%.*s'\n", int(nameLen), begin);
    std::abort();
}

void configure() {
    if (g_configured.load())
        return;
    g_prefix = std::getenv("PW_FAULT_PREFIX");
    if (const char* setting = std::getenv("PW_FAULT")) {
        const char* p = setting;
        while (*p) {
            const char* comma = std::strchr(p, ',');
            const char* end = comma ? comma : p + std::strlen(p);
            if (end > p)
                parseFault(p, end);
            p = comma ? comma + 1 : end;
        }
    }
    g_configured.store(true);
}

bool underPrefix(const char* path) {
    return path && g_prefix && *g_prefix &&
           std::strncmp(path, g_prefix, std::strlen(g_prefix)) == 0;
}

// The path a descriptor refers to; an unnamed temporary file shows as "<folder>/#<n> (deleted)",
// which still starts with its folder.
bool fdUnderPrefix(int fd) {
    if (!g_prefix || !*g_prefix)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = '\0';
    return underPrefix(target);
}

// A name relative to a folder descriptor, judged by the folder's own path.
bool atUnderPrefix(int folder, const char* path) {
    if (!path)
        return false;
    if (path[0] == '/' || folder == AT_FDCWD)
        return underPrefix(path);
    return fdUnderPrefix(folder);
}

// Whether this matching call is the one to fail; counts every matching call.
bool shouldFail(Call call) {
    Fault& f = g_faults[call];
    if (!f.active)
        return false;
    const long count = ++f.seen;
    return f.nth == 0 || count == f.nth || (f.andLater && count > f.nth);
}

template <typename Fn> Fn next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int fdatasync(int fd) {
    configure();
    if (fdUnderPrefix(fd) && shouldFail(kFdatasync)) {
        errno = g_faults[kFdatasync].error;
        return -1;
    }
    static auto real = next<int (*)(int)>("fdatasync");
    return real(fd);
}

int fsync(int fd) {
    configure();
    if (fdUnderPrefix(fd) && shouldFail(kFsync)) {
        errno = g_faults[kFsync].error;
        return -1;
    }
    static auto real = next<int (*)(int)>("fsync");
    return real(fd);
}

int rename(const char* from, const char* to) {
    configure();
    if ((underPrefix(from) || underPrefix(to)) && shouldFail(kRename)) {
        errno = g_faults[kRename].error;
        return -1;
    }
    static auto real = next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    configure();
    if ((atUnderPrefix(fromDir, from) || atUnderPrefix(toDir, to)) && shouldFail(kRename)) {
        errno = g_faults[kRename].error;
        return -1;
    }
    static auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    configure();
    if ((atUnderPrefix(fromDir, from) || atUnderPrefix(toDir, to)) && shouldFail(kRename)) {
        errno = g_faults[kRename].error;
        return -1;
    }
    static auto real = next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return real(fromDir, from, toDir, to, flags);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    configure();
    if (atUnderPrefix(toDir, to) && shouldFail(kLinkat)) {
        errno = g_faults[kLinkat].error;
        return -1;
    }
    static auto real = next<int (*)(int, const char*, int, const char*, int)>("linkat");
    return real(fromDir, from, toDir, to, flags);
}

ssize_t write(int fd, const void* buf, size_t count) {
    configure();
    static auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    Fault& f = g_faults[kWrite];
    if (f.active && fd > 2 && fdUnderPrefix(fd) && shouldFail(kWrite)) {
        if (count > 1 && !f.shortWriteDone.exchange(true))
            return real(fd, buf, count / 2);
        errno = f.error;
        return -1;
    }
    return real(fd, buf, count);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    configure();
    static auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    Fault& f = g_faults[kPwrite];
    if (f.active && fdUnderPrefix(fd) && shouldFail(kPwrite)) {
        if (count > 1 && !f.shortWriteDone.exchange(true))
            return real(fd, buf, count / 2, offset);
        errno = f.error;
        return -1;
    }
    return real(fd, buf, count, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off_t offset) {
    return pwrite(fd, buf, count, offset);
}

ssize_t read(int fd, void* buf, size_t count) {
    configure();
    static auto real = next<ssize_t (*)(int, void*, size_t)>("read");
    Fault& f = g_faults[kRead];
    if (f.active && fd > 2 && fdUnderPrefix(fd) && shouldFail(kRead)) {
        errno = f.error;
        return -1;
    }
    return real(fd, buf, count);
}

} // extern "C"
