// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

namespace pw {

// Large enough for any HTML file a person edits by hand, small enough that a wrong choice
// (a disk image, a video) is refused instead of exhausting memory.
constexpr qint64 kMaxReadBytes = qint64(256) * 1024 * 1024;

// Writes bytes to a temporary file in the target's folder, forces them to disk and then
// replaces the target atomically. The replacement keeps the old file's owner, group, mode
// bits, extended attributes and ACLs. Where it could not (another owner, other hard links, a
// folder the user may not write, a bind-mounted file), the file is written in place instead,
// after a complete backup copy; the backup is put back on failure. On any failure the old
// file stays as it was and no temporary file is left behind. A symbolic link stays a link;
// its final target gets the bytes; a link loop, and a link another user planted in a shared
// sticky folder such as /tmp, are refused. Folders, FIFOs, sockets and devices are refused,
// never replaced.
Result<void> writeFileSafely(const QString& path, const QByteArray& bytes);

// Gives a file's bytes a piece at a time, then nothing once every piece has been given. A
// piece stays valid until the next call.
using BytesSource = std::function<std::optional<QByteArrayView>()>;

// The same safe write for bytes made a piece at a time, so that a large file's bytes never
// need to be in memory all at once.
Result<void> writeFileSafely(const QString& path, const BytesSource& nextPiece);

// The backup copy that a save writing in place left behind because it was interrupted (the
// program killed, the machine stopped), or an empty string when there is none. It lies beside
// the file as ".NAME.pw-backup", or in the user's cache folder under save-backups/.
QString interruptedSaveBackup(const QString& path);

// Puts the content of an interrupted save's backup copy back into the file and removes the
// backup.
Result<void> restoreInterruptedSave(const QString& path);

// Reads a whole regular file. Folders, FIFOs, devices, missing files and files larger than
// maxBytes give an error instead of blocking or exhausting memory.
Result<QByteArray> readFileSafely(const QString& path, qint64 maxBytes = kMaxReadBytes);

// Reads a file with the same guards, handing its bytes to take a piece of at most pieceSize
// bytes at a time, so a large file is never in memory whole. A piece is valid only during the
// call; take returns false to stop reading (the read then counts as done).
Result<void> readFileInPieces(const QString& path, qsizetype pieceSize,
                              const std::function<bool(QByteArrayView)>& take,
                              qint64 maxBytes = kMaxReadBytes);

// True when path names an existing file; a folder does not count.
bool isExistingFile(const QString& path);

// The missing-file test of the save commands: a current file name is set but no file of that
// name exists.
inline bool fileIsMissing(const QString& currentFileName) {
    return !currentFileName.isEmpty() && !isExistingFile(currentFileName);
}

} // namespace pw
