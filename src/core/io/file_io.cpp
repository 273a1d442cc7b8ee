// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/io/file_io.h"

#include "core/io/atomic_replace.h"
#include "core/io/in_place_write.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pw {

using namespace io;

namespace {

QString sizeText(qint64 bytes) {
    constexpr qint64 kMegabyte = 1024 * 1024;
    if (bytes >= kMegabyte && bytes % kMegabyte == 0)
        return QObject::tr("%1 MB").arg(bytes / kMegabyte);
    return QObject::tr("%1 bytes").arg(bytes);
}

} // namespace

Result<void> writeFileSafely(const QString& path, const QByteArray& bytes) {
    bool given = false;
    return writeFileSafely(path, [&]() -> std::optional<QByteArrayView> {
        if (std::exchange(given, true))
            return std::nullopt;
        return QByteArrayView(bytes);
    });
}

Result<void> writeFileSafely(const QString& path, const BytesSource& nextPiece) {
    if (path.isEmpty())
        return Failure{QObject::tr("Could not save: no file name was given."), {}};
    const auto fail = [&path](const QString& reason) {
        return Result<void>(
            failureAbout(QObject::tr("Could not save \u201C%1\u201D"), path, reason));
    };

    // A symbolic link stays a link: its final target is what gets the bytes.
    Resolved target;
    Fd folder;
    if (const Problem why = openTargetFolder(path, target, folder))
        return fail(*why);

    struct stat existing {};
    const bool exists =
        ::fstatat(folder.get(), target.name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT)
        return fail(systemReason(errno));
    if (exists) {
        if (S_ISDIR(existing.st_mode))
            return fail(QObject::tr("it is a folder"));
        // Renaming over a FIFO or a device would swap it for a plain file, which is never
        // what choosing it meant.
        if (!S_ISREG(existing.st_mode))
            return fail(QObject::tr("it is not a regular file"));
        // The rename would succeed on a file the user may not write to; refuse it as the
        // system refuses writing it in place.
        if (::faccessat(folder.get(), target.name.constData(), W_OK, AT_EACCESS) != 0)
            return fail(systemReason(errno));
    }

    if (!exists || !mustWriteInPlace(folder.get(), target, existing)) {
        QString reason;
        switch (
            replaceFile(folder.get(), target, exists ? &existing : nullptr, nextPiece, &reason)) {
        case Replaced::Done:
            discardLeftBackup(folder.get(), target);
            return {};
        case Replaced::Failed:
            return fail(reason);
        case Replaced::IdentityNotKept:
            break; // nothing was written yet; the file is written in place instead
        }
    }
    if (const Problem why = writeInPlace(folder.get(), target, existing, nextPiece))
        return fail(*why);
    return {};
}

namespace {

// A file opened for reading with the guards every read shares: a FIFO never blocks, and
// folders, devices and files over the cap are refused before anything is read.
struct GuardedRead {
    int fd = -1;
    qint64 size = 0;
    ~GuardedRead() {
        if (fd >= 0)
            ::close(fd);
    }
};

Failure readFailure(const QString& path, const QString& reason) {
    return failureAbout(QObject::tr("Could not open \u201C%1\u201D"), path, reason);
}

QString tooLargeText(qint64 maxBytes) {
    return QObject::tr("the file is larger than %1").arg(sizeText(maxBytes));
}

std::optional<Failure> openGuarded(const QString& path, qint64 maxBytes, GuardedRead& file) {
    if (path.isEmpty())
        return Failure{QObject::tr("Could not open: no file name was given."), {}};
    // O_NONBLOCK keeps open() of a FIFO from waiting for a writer; the type check below then
    // refuses it before anything is read.
    file.fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file.fd < 0)
        return readFailure(path, systemReason(errno));
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        return readFailure(path, systemReason(errno));
    if (S_ISDIR(info.st_mode))
        return readFailure(path, QObject::tr("it is a folder"));
    if (!S_ISREG(info.st_mode))
        return readFailure(path, QObject::tr("it is not a regular file"));
    if (info.st_size > maxBytes)
        return readFailure(path, tooLargeText(maxBytes));
    file.size = info.st_size;
    return std::nullopt;
}

} // namespace

Result<QByteArray> readFileSafely(const QString& path, qint64 maxBytes) {
    GuardedRead file;
    if (std::optional<Failure> refused = openGuarded(path, maxBytes, file))
        return *refused;
    // One byte more than fstat() reported lets the loop see the end of the file without a
    // second allocation; a file that grows meanwhile is still read, within the cap.
    QByteArray data;
    data.resize(qsizetype(file.size) + 1);
    qint64 total = 0;
    for (;;) {
        if (total == data.size()) {
            if (total > maxBytes)
                return readFailure(path, tooLargeText(maxBytes));
            data.resize(qsizetype(std::min<qint64>(maxBytes + 1, total + 65536)));
        }
        const ssize_t n = ::read(file.fd, data.data() + total, size_t(data.size() - total));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return readFailure(path, systemReason(errno));
        }
        if (n == 0)
            break;
        total += n;
    }
    if (total > maxBytes)
        return readFailure(path, tooLargeText(maxBytes));
    data.truncate(qsizetype(total));
    return data;
}

Result<void> readFileInPieces(const QString& path, qsizetype pieceSize,
                              const std::function<bool(QByteArrayView)>& take, qint64 maxBytes) {
    GuardedRead file;
    if (std::optional<Failure> refused = openGuarded(path, maxBytes, file))
        return *refused;
    QByteArray piece(std::max<qsizetype>(pieceSize, 1), Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const ssize_t n = ::read(file.fd, piece.data(), size_t(piece.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return readFailure(path, systemReason(errno));
        }
        if (n == 0)
            return {};
        total += n;
        if (total > maxBytes)
            return readFailure(path, tooLargeText(maxBytes));
        if (!take(QByteArrayView(piece.constData(), qsizetype(n))))
            return {};
    }
}

bool isExistingFile(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

} // namespace pw
