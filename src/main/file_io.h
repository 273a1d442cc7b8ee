#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

namespace pw {

// Outcome of a file operation: success, or the reason in words a user can act on (the
// system's reason and the path).
struct IoResult {
    bool ok = true;
    QString error;
    explicit operator bool() const { return ok; }
    static IoResult failure(QString reason) { return {false, std::move(reason)}; }
};

struct ReadResult {
    std::optional<QByteArray> bytes;
    QString error;
    explicit operator bool() const { return bytes.has_value(); }
};

// Large enough for any HTML file a person edits by hand, small enough that a wrong choice
// (a disk image, a video) is refused instead of exhausting memory.
constexpr qint64 kMaxReadBytes = qint64(256) * 1024 * 1024;

// Writes bytes to a temporary file in the target's folder, forces them to disk and then
// replaces the target atomically. On any failure the old file stays as it was and no
// temporary file is left behind. A symbolic link stays a link; its target gets the bytes.
// Folders, FIFOs, sockets and devices are refused, never replaced.
IoResult writeFileSafely(const QString& path, const QByteArray& bytes);

// Gives a file's bytes a piece at a time, then nothing once every piece has been given. A
// piece stays valid until the next call.
using BytesSource = std::function<std::optional<QByteArrayView>()>;

// The same safe write for bytes made a piece at a time, so that a large file's bytes never
// need to be in memory all at once.
IoResult writeFileSafely(const QString& path, const BytesSource& nextPiece);

// Reads a whole regular file. Folders, FIFOs, devices, missing files and files larger than
// maxBytes give an error instead of blocking or exhausting memory.
ReadResult readFileSafely(const QString& path, qint64 maxBytes = kMaxReadBytes);

// True when path names an existing file; a folder does not count.
bool isExistingFile(const QString& path);

// The missing-file test of the save commands: a current file name is set but no file of that
// name exists.
inline bool fileIsMissing(const QString& currentFileName) {
    return !currentFileName.isEmpty() && !isExistingFile(currentFileName);
}

} // namespace pw
