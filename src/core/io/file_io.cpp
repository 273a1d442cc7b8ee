#include "core/io/file_io.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace pw {

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString describe(const QString& what, const QString& path, const QString& reason) {
    return QStringLiteral("%1 \u201C%2\u201D: %3")
        .arg(what, QDir::toNativeSeparators(path), reason);
}

Failure failureAbout(const QString& what, const QString& path, const QString& reason) {
    return {QStringLiteral("%1 \u201C%2\u201D").arg(what, QDir::toNativeSeparators(path)), reason};
}

// A descriptor that is closed when it goes out of scope.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// The reason a step failed, in the words that follow "Could not save “path”: "; nothing when
// it went well.
// Why a step failed, or nothing when it did not.
using Problem = std::optional<QString>;

Problem lastSystemError() {
    return systemReason(errno);
}

// The kernel's own limit on links followed for one path.
constexpr int kMaxLinkHops = 40;

// Where a file is once every symbolic link on the way to it has been followed.
struct Resolved {
    QByteArray folder; // absolute, free of links
    QByteArray name;   // one name inside it
    QByteArray full() const {
        return folder == "/" ? QByteArray("/" + name) : QByteArray(folder + '/' + name);
    }
};

// Follows the path one name at a time, as the kernel would, so that each link met is judged
// before it is followed: a link in a sticky folder that everybody may write is followed only
// when its owner is this user or the folder's owner (the kernel's protected-symlinks rule,
// which some machines switch off), and never when it leads to no file, since the file would
// then be created wherever the link's maker chose.
Problem resolveTarget(const QByteArray& path, Resolved& out) {
    std::vector<QByteArray> pending; // the names still to walk, the next one last
    const auto push = [&pending](const QByteArray& text) {
        const QList<QByteArray> parts = text.split('/');
        for (auto it = parts.crbegin(); it != parts.crend(); ++it) {
            if (!it->isEmpty() && *it != ".")
                pending.push_back(*it);
        }
    };
    QByteArray current; // the folder reached so far; empty for the root
    if (!path.startsWith('/')) {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd))
            return lastSystemError();
        current = cwd;
        if (current == "/")
            current.clear();
    }
    push(path);
    int hops = 0;
    bool sharedFinalLink = false; // a link standing for the file itself lies in a shared folder
    while (!pending.empty()) {
        const QByteArray name = std::move(pending.back());
        pending.pop_back();
        if (name == "..") {
            current.truncate(std::max<qsizetype>(0, current.lastIndexOf('/')));
            continue;
        }
        const QByteArray candidate = current + '/' + name;
        struct stat info {};
        if (::lstat(candidate.constData(), &info) != 0) {
            const int error = errno;
            if (error != ENOENT || !pending.empty())
                return systemReason(error);
            if (sharedFinalLink)
                return QObject::tr("it is a symbolic link to a missing file, in a folder that "
                                   "other users may write to");
            out = {current.isEmpty() ? QByteArray("/") : current, name};
            return std::nullopt;
        }
        if (!S_ISLNK(info.st_mode)) {
            if (pending.empty()) {
                out = {current.isEmpty() ? QByteArray("/") : current, name};
                return std::nullopt;
            }
            current = candidate;
            continue;
        }
        if (++hops > kMaxLinkHops)
            return QObject::tr("its symbolic links lead round in a loop, or through more than "
                               "%1 links")
                .arg(kMaxLinkHops);
        struct stat folder {};
        if (::stat(current.isEmpty() ? "/" : current.constData(), &folder) != 0)
            return lastSystemError();
        const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
        if (shared && info.st_uid != ::geteuid() && info.st_uid != folder.st_uid)
            return QObject::tr("it is a symbolic link that another user made in a folder that "
                               "other users may write to");
        if (pending.empty())
            sharedFinalLink = sharedFinalLink || shared;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(candidate.constData(), target.data(), size_t(target.size()));
        if (n < 0)
            return lastSystemError();
        if (n >= target.size())
            return systemReason(ENAMETOOLONG);
        target.truncate(n);
        if (target.startsWith('/'))
            current.clear();
        push(target);
    }
    // The path ends in the root, "." or "..": a folder.
    return QObject::tr("it is a folder");
}

// Checks every byte: a short write is followed by the rest, a failure keeps its errno. With
// an offset the bytes go there (pwrite), else at the file's position.
bool writeAll(int fd, const char* data, qint64 size, std::optional<off_t> offset = std::nullopt) {
    while (size > 0) {
        const ssize_t n =
            offset ? ::pwrite(fd, data, size_t(size), *offset) : ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
        if (offset)
            *offset += n;
    }
    return true;
}

// Copies the whole of one file over the start of another; the kernel copies when it can. The
// number of bytes copied is left in *copied.
bool copyAll(int from, int to, qint64* copied) {
    loff_t inOffset = 0, outOffset = 0;
    for (;;) {
        const ssize_t n = ::copy_file_range(from, &inOffset, to, &outOffset, 1 << 30, 0);
        if (n > 0)
            continue;
        if (n == 0) {
            *copied = outOffset;
            return true;
        }
        if (errno == EINTR)
            continue;
        if (inOffset == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
                              errno == EOPNOTSUPP || errno == EBADF))
            break; // no kernel copy between these two: copy through memory
        return false;
    }
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(from, buffer.data(), size_t(buffer.size()), offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            *copied = offset;
            return true;
        }
        if (!writeAll(to, buffer.constData(), n, offset))
            return false;
        offset += n;
    }
}

// A short name with a fixed prefix, so that a temporary file fits beside any name the file
// system accepts.
QByteArray temporaryName() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = ".pw-";
    for (int i = 0; i < 8; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    return name;
}

// A new file in the folder that has no name yet, so that a crash leaves nothing behind; where
// the file system has no such files, one with a temporary name (then given in *name).
Fd createUnnamed(int folder, mode_t mode, int access, QByteArray* name) {
    Fd fd(::openat(folder, ".", O_TMPFILE | access | O_CLOEXEC, mode));
    if (fd.valid() || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = temporaryName();
        fd = Fd(
            ::openat(folder, candidate.constData(), O_CREAT | O_EXCL | access | O_CLOEXEC, mode));
        if (fd.valid()) {
            *name = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return fd;
    }
    return fd;
}

// Gives an unnamed file a name in the folder.
bool linkUnnamed(int fd, int folder, const QByteArray& name) {
    char procPath[64];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, procPath, folder, name.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != ENOENT || ::access("/proc/self/fd", F_OK) == 0)
        return false;
    return ::linkat(fd, "", folder, name.constData(), AT_EMPTY_PATH) == 0; // no /proc
}

// Names an unnamed file with a fresh temporary name (given in *name).
bool nameUnnamed(int fd, int folder, QByteArray* name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = temporaryName();
        if (linkUnnamed(fd, folder, *name))
            return true;
        if (errno != EEXIST)
            break;
    }
    name->clear();
    return false;
}

// Makes a rename or removal durable; a folder that refuses fsync is no reason to fail a save
// whose data is already on disk.
void syncFolder(int folder) {
    ::fsync(folder);
}

// A file being written under a temporary name, removed again unless it was put in place.
struct TemporaryFile {
    int folder = -1;
    Fd fd;
    QByteArray name; // empty while the file has no name
    ~TemporaryFile() {
        if (!name.isEmpty())
            ::unlinkat(folder, name.constData(), 0);
    }
};

// Copies the extended attributes, the POSIX ACLs among them, of the file at sourcePath.
bool copyAttributes(const QByteArray& sourcePath, int to) {
    ssize_t size = ::llistxattr(sourcePath.constData(), nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP || errno == ENOSYS; // none can exist here
    if (size == 0)
        return true;
    QByteArray names(size, Qt::Uninitialized);
    size = ::llistxattr(sourcePath.constData(), names.data(), size_t(names.size()));
    if (size < 0)
        return false;
    names.truncate(size);
    for (const QByteArray& name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        const ssize_t valueSize = ::lgetxattr(sourcePath.constData(), name.constData(), nullptr, 0);
        if (valueSize < 0)
            return false;
        QByteArray value(valueSize, Qt::Uninitialized);
        const ssize_t got =
            ::lgetxattr(sourcePath.constData(), name.constData(), value.data(), size_t(valueSize));
        if (got != valueSize ||
            ::fsetxattr(to, name.constData(), value.constData(), size_t(got), 0) != 0)
            return false;
    }
    return true;
}

// Gives the replacement what the old file was: owner, group, extended attributes and ACLs,
// and every mode bit. False when any of it could not be kept.
bool keepIdentity(int fd, const struct stat& old, const Resolved& target) {
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return false;
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    // Setting an ACL also sets the group bits; the mode set afterwards agrees with it.
    if (!copyAttributes(target.full(), fd))
        return false;
    if (::fchmod(fd, old.st_mode & 07777) != 0 || ::fstat(fd, &made) != 0)
        return false;
    // The system drops a setgid bit silently where the group is not the user's own.
    return made.st_uid == old.st_uid && made.st_gid == old.st_gid &&
           (made.st_mode & 07777) == (old.st_mode & 07777);
}

// True when renaming a new file over the old one would change what the file is to others:
// other names share it, the folder may not be written, or the file is a mount of its own (a
// bind mount), where a rename is refused.
bool mustWriteInPlace(int folder, const Resolved& target, const struct stat& old) {
    if (old.st_nlink > 1)
        return true;
    if (::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) != 0)
        return true;
    struct statx file {};
    struct statx dir {};
    if (::statx(folder, target.name.constData(), AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &file) == 0) {
        if ((file.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
            (file.stx_attributes & STATX_ATTR_MOUNT_ROOT))
            return true;
        if ((file.stx_mask & STATX_MNT_ID) &&
            ::statx(folder, "", AT_EMPTY_PATH, STATX_MNT_ID, &dir) == 0 &&
            (dir.stx_mask & STATX_MNT_ID))
            return file.stx_mnt_id != dir.stx_mnt_id;
    }
    struct stat folderInfo {};
    return ::fstat(folder, &folderInfo) == 0 && folderInfo.st_dev != old.st_dev;
}

enum class Replaced { Done, Failed, IdentityNotKept };

// The ordinary save: a new file in the same folder, complete and on disk, renamed over the
// old one, which stays untouched until that moment.
Replaced replaceFile(int folder, const Resolved& target, const struct stat* old,
                     const BytesSource& nextPiece, QString* reason) {
    const auto failed = [reason](int error) {
        *reason = systemReason(error);
        return Replaced::Failed;
    };
    TemporaryFile temp;
    temp.folder = folder;
    // A new file gets the mode the user's umask and the folder's default ACL give it.
    temp.fd = createUnnamed(folder, old ? 0600 : 0666, O_WRONLY, &temp.name);
    if (!temp.fd.valid())
        return failed(errno);
    if (old && !keepIdentity(temp.fd.get(), *old, target))
        return Replaced::IdentityNotKept;
    for (std::optional<QByteArrayView> piece = nextPiece(); piece; piece = nextPiece()) {
        if (!writeAll(temp.fd.get(), piece->data(), piece->size()))
            return failed(errno);
    }
    // Writing clears setuid and setgid bits; they are set again.
    if (old && (old->st_mode & (S_ISUID | S_ISGID)) &&
        ::fchmod(temp.fd.get(), old->st_mode & 07777) != 0)
        return failed(errno);
    if (::fdatasync(temp.fd.get()) != 0)
        return failed(errno);
    if (temp.name.isEmpty() && !nameUnnamed(temp.fd.get(), folder, &temp.name))
        return failed(errno);
    if (::renameat(folder, temp.name.constData(), folder, target.name.constData()) != 0)
        return failed(errno);
    temp.name.clear();
    syncFolder(folder);
    return Replaced::Done;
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

// Once a save has put whole new content in place, a backup an earlier interrupted save left
// is stale: put back later, it would undo this save.
void discardLeftBackup(int folder, const Resolved& target) {
    ::unlinkat(folder, besideBackupName(target).constData(), 0);
    ::unlink(QByteArray(cacheFolderName() + '/' + cacheBackupName(target)).constData());
}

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
            *cacheProblem =
                describe(QObject::tr("cannot use"), QFile::decodeName(cache), systemReason(errno));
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

// The save where a replacement cannot keep what the file is: a complete backup first, then
// the new content over the old in the same file; on any failure the backup is put back.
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

namespace {

// Follows path to the file it names and opens that file's folder, through which every later
// step works, so a link swapped in meanwhile cannot redirect it.
Problem openTargetFolder(const QString& path, Resolved& target, Fd& folder) {
    if (const Problem why = resolveTarget(QFile::encodeName(path), target))
        return why;
    folder = Fd(::open(target.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return systemReason(errno);
    return std::nullopt;
}

} // namespace

Result<void> writeFileSafely(const QString& path, const BytesSource& nextPiece) {
    if (path.isEmpty())
        return Failure{QObject::tr("Could not save: no file name was given."), {}};
    const auto fail = [&path](const QString& reason) {
        return Result<void>(failureAbout(QObject::tr("Could not save"), path, reason));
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
        return Result<void>(failureAbout(QObject::tr("Could not restore"), path, reason));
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

Result<QByteArray> readFileSafely(const QString& path, qint64 maxBytes) {
    const auto fail = [&path](const QString& reason) {
        return Result<QByteArray>(failureAbout(QObject::tr("Could not open"), path, reason));
    };
    if (path.isEmpty())
        return Failure{QObject::tr("Could not open: no file name was given."), {}};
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
    return data;
}

bool isExistingFile(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

} // namespace pw
