// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/io/in_place_write.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace pw::io {

namespace {

// what is a whole sentence with %1 for the file's name and %2 for the reason.
QString describe(const QString& what, const QString& path, const QString& reason) {
    return what.arg(QDir::toNativeSeparators(path), reason);
}

// A complete copy of a file's old content, kept while the file is written in place.
struct Backup {
    Fd folder;
    QByteArray name;
    QString shownPath;
    Fd fd;
};

struct BackupPlace {
    Fd folder;
    QByteArray name;
    QString shownPath;
    bool besideFile = false;
};

QString shownPath(const QByteArray& folder, const QByteArray& name) {
    return QDir::toNativeSeparators(QFile::decodeName(
        folder == "/" ? QByteArray("/" + name) : QByteArray(folder + '/' + name)));
}

QByteArray hashHex(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16);
}

// Makes a folder and those above it that are missing, for the user alone (the backups in it
// hold the user's content); 0, or the errno of the first folder that could not be made.
int makeFolders(const QByteArray& path) {
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray folder = slash < 0 ? path : path.left(slash);
        if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
            return errno;
        if (slash < 0)
            return 0;
    }
}

QByteArray cacheFolderName() {
    return QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                             QStringLiteral("/save-backups"));
}

QByteArray besideBackupName(const Resolved& target) {
    const QByteArray name = '.' + target.name + ".pw-backup";
    return name.size() <= NAME_MAX ? name : ".pw-backup-" + hashHex(target.name);
}

QByteArray cacheBackupName(const Resolved& target) {
    return QByteArray(hashHex(target.full()) + '-' + target.name).left(NAME_MAX);
}

} // namespace

void discardLeftBackup(int folder, const Resolved& target) {
    ::unlinkat(folder, besideBackupName(target).constData(), 0);
    ::unlink(QByteArray(cacheFolderName() + '/' + cacheBackupName(target)).constData());
}

namespace {

// Where a backup is looked for and made: beside the file (".NAME.pw-backup"), and in the
// user's cache folder (save-backups/HASH-NAME, the hash taken of the file's full path). The
// names are fixed, so that a backup left by a killed save is found again.
std::vector<BackupPlace> backupPlaces(int folder, const Resolved& target, bool creating,
                                      QString* cacheProblem = nullptr) {
    std::vector<BackupPlace> places;
    if (!creating || ::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) == 0) {
        const QByteArray name = besideBackupName(target);
        Fd copy(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
        if (copy.valid())
            places.push_back({std::move(copy), name, shownPath(target.folder, name), true});
    }
    const QByteArray cache = cacheFolderName();
    if (cache.startsWith('/')) {
        int made = 0;
        if (creating)
            made = makeFolders(cache);
        Fd cacheFd(::open(cache.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!cacheFd.valid() && made != 0)
            errno = made; // why the folder is missing tells more than that it is
        if (!cacheFd.valid() && cacheProblem)
            *cacheProblem = describe(QObject::tr("cannot use \u201C%1\u201D: %2"),
                                     QFile::decodeName(cache), systemReason(errno));
        if (cacheFd.valid()) {
            const QByteArray name = cacheBackupName(target);
            places.push_back({std::move(cacheFd), name, shownPath(cache, name), false});
        }
    }
    return places;
}

bool findBackup(int folder, const Resolved& target, Backup* found) {
    for (BackupPlace& place : backupPlaces(folder, target, false)) {
        Fd fd(::openat(place.folder.get(), place.name.constData(),
                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info {};
        if (fd.valid() && ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode)) {
            *found = {std::move(place.folder), place.name, place.shownPath, std::move(fd)};
            return true;
        }
    }
    return false;
}

Problem createBackupIn(BackupPlace& place, int file, const struct stat& old, Backup* made) {
    TemporaryFile copy;
    copy.folder = place.folder.get();
    copy.fd = createUnnamed(place.folder.get(), 0600, O_RDWR, &copy.name);
    if (!copy.fd.valid())
        return lastSystemError();
    qint64 copied = 0;
    if (!copyAll(file, copy.fd.get(), &copied) || ::fdatasync(copy.fd.get()) != 0)
        return lastSystemError();
    if (copied != old.st_size)
        return QObject::tr("the file changed while it was being saved");
    // Beside the file, those who may read the file may read its backup.
    if (place.besideFile)
        ::fchmod(copy.fd.get(), old.st_mode & 0666);
    if (copy.name.isEmpty()) {
        if (!linkUnnamed(copy.fd.get(), place.folder.get(), place.name))
            return lastSystemError();
    } else {
        if (::renameat(place.folder.get(), copy.name.constData(), place.folder.get(),
                       place.name.constData()) != 0)
            return lastSystemError();
        copy.name.clear();
    }
    syncFolder(place.folder.get());
    *made = {std::move(place.folder), place.name, place.shownPath, std::move(copy.fd)};
    return std::nullopt;
}

// A backup left by an interrupted save is kept as it is: it holds the last content known to
// be whole, while the file itself may be torn.
Problem makeBackup(int folder, const Resolved& target, int file, const struct stat& old,
                   Backup* backup) {
    if (findBackup(folder, target, backup))
        return std::nullopt;
    QString cacheProblem;
    std::vector<BackupPlace> places = backupPlaces(folder, target, true, &cacheProblem);
    Problem why =
        cacheProblem.isEmpty() ? QObject::tr("there is no folder to keep it in") : cacheProblem;
    for (BackupPlace& place : places) {
        why = createBackupIn(place, file, old, backup);
        if (!why)
            return std::nullopt;
    }
    return why;
}

Problem restoreFrom(const Backup& backup, int file) {
    qint64 copied = 0;
    if (!copyAll(backup.fd.get(), file, &copied) || ::ftruncate(file, copied) != 0 ||
        ::fdatasync(file) != 0)
        return lastSystemError();
    return std::nullopt;
}

void removeBackup(const Backup& backup) {
    ::unlinkat(backup.folder.get(), backup.name.constData(), 0);
    syncFolder(backup.folder.get());
}

Fd openExisting(int folder, const Resolved& target, const struct stat& expected, Problem* why) {
    Fd file(::openat(folder, target.name.constData(),
                     O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!file.valid() || ::fstat(file.get(), &info) != 0) {
        *why = lastSystemError();
        return Fd();
    }
    if (info.st_dev != expected.st_dev || info.st_ino != expected.st_ino) {
        *why = QObject::tr("the file changed while it was being saved");
        return Fd();
    }
    return file;
}

} // namespace

Problem writeInPlace(int folder, const Resolved& target, const struct stat& old,
                     const BytesSource& nextPiece) {
    Problem why;
    const Fd file = openExisting(folder, target, old, &why);
    if (!file.valid())
        return why;
    Backup backup;
    if (const Problem noBackup = makeBackup(folder, target, file.get(), old, &backup))
        return QObject::tr("no backup copy could be made before writing over the file (%1)")
            .arg(*noBackup);
    off_t offset = 0;
    for (std::optional<QByteArrayView> piece = nextPiece(); piece && !why; piece = nextPiece()) {
        if (writeAll(file.get(), piece->data(), piece->size(), offset))
            offset += piece->size();
        else
            why = lastSystemError();
    }
    if (!why && ::ftruncate(file.get(), offset) != 0)
        why = lastSystemError();
    if (!why && ::fdatasync(file.get()) != 0)
        why = lastSystemError();
    if (!why) {
        if (old.st_mode & (S_ISUID | S_ISGID))
            ::fchmod(file.get(), old.st_mode & 07777); // writing cleared them
        removeBackup(backup);
        return std::nullopt;
    }
    if (const Problem notRestored = restoreFrom(backup, file.get()))
        return QObject::tr("%1; putting the old content back failed too (%2), it is kept in "
                           "\u201C%3\u201D")
            .arg(*why, *notRestored, backup.shownPath);
    removeBackup(backup);
    return why;
}

} // namespace pw::io

namespace pw {

using namespace io;

QString interruptedSaveBackup(const QString& path) {
    Resolved target;
    Fd folder;
    Backup backup;
    if (path.isEmpty() || openTargetFolder(path, target, folder) ||
        !findBackup(folder.get(), target, &backup))
        return {};
    return backup.shownPath;
}

Result<void> restoreInterruptedSave(const QString& path) {
    const auto fail = [&path](const QString& reason) {
        return Result<void>(
            failureAbout(QObject::tr("Could not restore \u201C%1\u201D"), path, reason));
    };
    if (path.isEmpty())
        return Failure{QObject::tr("Could not restore: no file name was given."), {}};
    Resolved target;
    Fd folder;
    if (const Problem why = openTargetFolder(path, target, folder))
        return fail(*why);
    Backup backup;
    if (!findBackup(folder.get(), target, &backup))
        return fail(QObject::tr("no backup copy of it was left by an interrupted save"));
    const Fd file(::openat(folder.get(), target.name.constData(),
                           O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC,
                           0666));
    struct stat info {};
    if (!file.valid() || ::fstat(file.get(), &info) != 0)
        return fail(systemReason(errno));
    if (!S_ISREG(info.st_mode))
        return fail(QObject::tr("it is not a regular file"));
    if (const Problem why = restoreFrom(backup, file.get()))
        return fail(*why);
    removeBackup(backup);
    return {};
}

} // namespace pw
