#include "main/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pw {

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString describe(const QString& what, const QString& path, const QString& reason) {
    return QStringLiteral("%1 \u201C%2\u201D: %3")
        .arg(what, QDir::toNativeSeparators(path), reason);
}

IoResult writeFailure(QSaveFile& file, const QString& path, const QString& reason) {
    file.cancelWriting();
    return IoResult::failure(describe(QObject::tr("Could not save"), path, reason));
}

// Makes the rename itself durable; a folder that refuses fsync is no reason to fail a save
// whose data is already on disk.
void syncFolderOf(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString sizeText(qint64 bytes) {
    constexpr qint64 kMegabyte = 1024 * 1024;
    if (bytes >= kMegabyte && bytes % kMegabyte == 0)
        return QObject::tr("%1 MB").arg(bytes / kMegabyte);
    return QObject::tr("%1 bytes").arg(bytes);
}

} // namespace

IoResult writeFileSafely(const QString& path, const QByteArray& bytes) {
    bool given = false;
    return writeFileSafely(path, [&]() -> std::optional<QByteArrayView> {
        if (std::exchange(given, true))
            return std::nullopt;
        return QByteArrayView(bytes);
    });
}

IoResult writeFileSafely(const QString& path, const BytesSource& nextPiece) {
    const QString what = QObject::tr("Could not save");
    if (path.isEmpty())
        return IoResult::failure(QObject::tr("Could not save: no file name was given."));

    // Looked at through any symbolic link, since the link's target is what gets replaced.
    struct stat existing {};
    const QByteArray nativePath = QFile::encodeName(path);
    if (::stat(nativePath.constData(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            return IoResult::failure(describe(what, path, QObject::tr("it is a folder")));
        // Renaming over a FIFO or a device would swap it for a plain file, which is never
        // what choosing it meant.
        if (!S_ISREG(existing.st_mode))
            return IoResult::failure(describe(what, path, QObject::tr("it is not a regular file")));
        // The rename would succeed on a file the user may not write to; refuse it as the
        // system refuses writing it in place.
        if (::access(nativePath.constData(), W_OK) != 0)
            return IoResult::failure(describe(what, path, systemReason(errno)));
    }

    // QSaveFile commits a truncated file when the flush inside commit() fails (QTBUG-75077),
    // so every byte is written unbuffered and synced here, before commit() is reached.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return writeFailure(file, path, file.errorString());
    for (std::optional<QByteArrayView> piece = nextPiece(); piece; piece = nextPiece()) {
        qint64 written = 0;
        while (written < piece->size()) {
            const qint64 n = file.write(piece->data() + written, piece->size() - written);
            if (n <= 0)
                return writeFailure(file, path, file.errorString());
            written += n;
        }
    }
    if (!file.flush())
        return writeFailure(file, path, file.errorString());
    if (::fdatasync(file.handle()) != 0)
        return writeFailure(file, path, systemReason(errno));
    if (!file.commit())
        return IoResult::failure(describe(what, path, file.errorString()));
    syncFolderOf(QFileInfo(path).canonicalFilePath());
    return {};
}

ReadResult readFileSafely(const QString& path, qint64 maxBytes) {
    const auto fail = [&path](const QString& reason) {
        return ReadResult{std::nullopt, describe(QObject::tr("Could not open"), path, reason)};
    };
    if (path.isEmpty())
        return ReadResult{std::nullopt, QObject::tr("Could not open: no file name was given.")};
    // O_NONBLOCK keeps open() of a FIFO from waiting for a writer; the type check below then
    // refuses it before anything is read.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return fail(systemReason(errno));
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    const QString tooLarge = QObject::tr("the file is larger than %1").arg(sizeText(maxBytes));
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fail(systemReason(errno));
    if (S_ISDIR(info.st_mode))
        return fail(QObject::tr("it is a folder"));
    if (!S_ISREG(info.st_mode))
        return fail(QObject::tr("it is not a regular file"));
    if (info.st_size > maxBytes)
        return fail(tooLarge);

    // One byte more than fstat() reported lets the loop see the end of the file without a
    // second allocation; a file that grows meanwhile is still read, within the cap.
    QByteArray data;
    data.resize(qsizetype(info.st_size) + 1);
    qint64 total = 0;
    for (;;) {
        if (total == data.size()) {
            if (total > maxBytes)
                return fail(tooLarge);
            data.resize(qsizetype(std::min<qint64>(maxBytes + 1, total + 65536)));
        }
        const ssize_t n = ::read(fd, data.data() + total, size_t(data.size() - total));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(systemReason(errno));
        }
        if (n == 0)
            break;
        total += n;
    }
    if (total > maxBytes)
        return fail(tooLarge);
    data.truncate(qsizetype(total));
    return ReadResult{std::move(data), {}};
}

bool isExistingFile(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

} // namespace pw
