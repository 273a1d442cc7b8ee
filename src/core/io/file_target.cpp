// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/io/file_target.h"

#include <QFile>
#include <QObject>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pw::io {

namespace {

// The kernel's own limit on links followed for one path.
constexpr int kMaxLinkHops = 40;

// A path being walked: the folder reached so far and the names still to walk.
struct Walk {
    QByteArray current;                // empty for the root
    std::vector<QByteArray> pending;   // the next one last
    int hops = 0;
    bool sharedFinalLink = false;      // a link standing for the file itself lies in a shared folder

    void push(const QByteArray& text) {
        const QList<QByteArray> parts = text.split('/');
        for (auto it = parts.crbegin(); it != parts.crend(); ++it) {
            if (!it->isEmpty() && *it != ".")
                pending.push_back(*it);
        }
    }
    QByteArray folder() const { return current.isEmpty() ? QByteArray("/") : current; }
};

// Judges the link met at candidate and, when it may be followed, walks on into its target.
Problem followLink(Walk& walk, const QByteArray& candidate, const struct stat& link) {
    if (++walk.hops > kMaxLinkHops)
        return QObject::tr("its symbolic links lead round in a loop, or through more than "
                           "%1 links")
            .arg(kMaxLinkHops);
    struct stat folder {};
    if (::stat(walk.folder().constData(), &folder) != 0)
        return lastSystemError();
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    if (shared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid)
        return QObject::tr("it is a symbolic link that another user made in a folder that "
                           "other users may write to");
    if (walk.pending.empty())
        walk.sharedFinalLink = walk.sharedFinalLink || shared;
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlink(candidate.constData(), target.data(), size_t(target.size()));
    if (n < 0)
        return lastSystemError();
    if (n >= target.size())
        return systemReason(ENAMETOOLONG);
    target.truncate(n);
    if (target.startsWith('/'))
        walk.current.clear();
    walk.push(target);
    return std::nullopt;
}

} // namespace

Problem resolveTarget(const QByteArray& path, Resolved& out) {
    Walk walk;
    if (!path.startsWith('/')) {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd))
            return lastSystemError();
        walk.current = cwd;
        if (walk.current == "/")
            walk.current.clear();
    }
    walk.push(path);
    while (!walk.pending.empty()) {
        const QByteArray name = std::move(walk.pending.back());
        walk.pending.pop_back();
        if (name == "..") {
            walk.current.truncate(std::max<qsizetype>(0, walk.current.lastIndexOf('/')));
            continue;
        }
        const QByteArray candidate = walk.current + '/' + name;
        struct stat info {};
        if (::lstat(candidate.constData(), &info) != 0) {
            const int error = errno;
            if (error != ENOENT || !walk.pending.empty())
                return systemReason(error);
            if (walk.sharedFinalLink)
                return QObject::tr("it is a symbolic link to a missing file, in a folder that "
                                   "other users may write to");
            out = {walk.folder(), name};
            return std::nullopt;
        }
        if (S_ISLNK(info.st_mode)) {
            if (const Problem why = followLink(walk, candidate, info))
                return why;
        } else if (walk.pending.empty()) {
            out = {walk.folder(), name};
            return std::nullopt;
        } else {
            walk.current = candidate;
        }
    }
    // The path ends in the root, "." or "..": a folder.
    return QObject::tr("it is a folder");
}

Problem openTargetFolder(const QString& path, Resolved& target, Fd& folder) {
    if (const Problem why = resolveTarget(QFile::encodeName(path), target))
        return why;
    folder = Fd(::open(target.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return systemReason(errno);
    return std::nullopt;
}

} // namespace pw::io
