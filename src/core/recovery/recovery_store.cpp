// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recovery/recovery_store.h"

#include "core/io/file_io.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace pw {

namespace {

const QString kCopyName = QStringLiteral("copy");
const QString kDiscarded = QStringLiteral("discarded");
const QString kLockSuffix = QStringLiteral(".lock");
const QString kStampFormat = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
constexpr int kKeepDiscardedDays = 7;

// The texts are marked with their context for the translators' tools.
QString translated(const char* text) {
    return QCoreApplication::translate("pw::RecoveryPlace", text);
}

Failure folderFailure(const QString& folder, int error) {
    return Failure{translated(QT_TRANSLATE_NOOP("pw::RecoveryPlace", "Could not write the recovery folder \u201C%1\u201D"))
                       .arg(QDir::toNativeSeparators(folder)),
                   QString::fromLocal8Bit(std::strerror(error))};
}

// Makes the folder (and those above it) and keeps it to the user alone: it holds unsaved
// work. An existing folder gets the mode too.
Result<void> makePrivateFolder(const QString& folder) {
    if (!QDir().mkpath(folder))
        return folderFailure(folder, errno ? errno : EACCES);
    if (::chmod(QFile::encodeName(folder).constData(), 0700) != 0)
        return folderFailure(folder, errno);
    return {};
}

// A lock that only a running program holds: a lock is never taken over for its age.
std::unique_ptr<QLockFile> tryLock(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

} // namespace

QString recoveryFolder(const QString& parent) {
    return parent + QStringLiteral("/recovery");
}

RecoveryPlace::RecoveryPlace(QString parent)
    : parent_(std::move(parent)),
      run_(QStringLiteral("%1-%2")
               .arg(qint64(::getpid()))
               .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'))) {}

RecoveryPlace::~RecoveryPlace() {
    if (lock_) {
        // An empty place goes with the program; one holding a copy stays for the next start.
        QDir().rmdir(recoveryFolder(parent_) + QLatin1Char('/') + run_);
        lock_->unlock();
    }
}

QString RecoveryPlace::copyPath() const {
    return recoveryFolder(parent_) + QLatin1Char('/') + run_ + QLatin1Char('/') + kCopyName;
}

Result<void> RecoveryPlace::claim() {
    // Made on demand: a folder that could not be made at one write may be there at the next.
    const QString folder = recoveryFolder(parent_);
    if (const Result<void> made = makePrivateFolder(folder); !made)
        return made;
    if (!lock_) {
        // The lock first, then the folder: a program looking for earlier copies never sees
        // this folder unlocked.
        lock_ = tryLock(folder + QLatin1Char('/') + run_ + kLockSuffix);
        if (!lock_)
            return folderFailure(folder, EACCES);
    }
    return makePrivateFolder(folder + QLatin1Char('/') + run_);
}

Result<void> RecoveryPlace::write(const RecoveryCopy& copy) {
    if (const Result<void> claimed = claim(); !claimed)
        return claimed;
    return writeFileSafely(copyPath(), recoveryCopyBytes(copy));
}

Result<void> RecoveryPlace::remove() {
    const QString path = copyPath();
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        return folderFailure(QFileInfo(path).path(), errno);
    return {};
}

EarlierCopies::EarlierCopies(const QString& parent) : parent_(parent) {
    const QDir folder(recoveryFolder(parent));
    QFileInfoList found;
    const QStringList runs = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& run : runs) {
        if (run == kDiscarded)
            continue;
        std::unique_ptr<QLockFile> lock = tryLock(folder.filePath(run + kLockSuffix));
        if (!lock)
            continue; // a running program's own
        const QFileInfo copy(folder.filePath(run + QLatin1Char('/') + kCopyName));
        if (!copy.exists()) {
            // What an ended run left without unsaved work.
            folder.rmdir(run);
            lock->unlock();
            continue;
        }
        found.append(copy);
        locks_.push_back(std::move(lock));
    }
    std::sort(found.begin(), found.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() > b.lastModified();
    });
    for (const QFileInfo& copy : found)
        files_.append(copy.filePath());
}

EarlierCopies::~EarlierCopies() = default;

Result<RecoveryCopy> EarlierCopies::read(const QString& file) {
    const Result<QByteArray> bytes = readFileSafely(file);
    if (!bytes)
        return bytes.failure();
    Result<RecoveryCopy> copy = decodeRecoveryCopy(*bytes);
    if (!copy)
        return Failure{copy.failure().message + QStringLiteral(" \u201C") +
                           QDir::toNativeSeparators(file) + QStringLiteral("\u201D"),
                       copy.failure().reason};
    return copy;
}

Result<void> EarlierCopies::discard(const QString& file, const QDateTime& now) {
    const QFileInfo copy(file);
    const QString run = copy.dir().dirName();
    const QString discarded = recoveryFolder(parent_) + QLatin1Char('/') + kDiscarded;
    if (const Result<void> made = makePrivateFolder(discarded); !made)
        return made;
    const QString target = discarded + QLatin1Char('/') +
                           now.toUTC().toString(kStampFormat) + QLatin1Char('-') + run;
    if (::rename(QFile::encodeName(copy.path()).constData(),
                 QFile::encodeName(target).constData()) != 0)
        return folderFailure(discarded, errno);
    return {};
}

Result<void> EarlierCopies::remove(const QString& file) {
    const QFileInfo copy(file);
    if (!QDir(copy.path()).removeRecursively())
        return folderFailure(copy.path(), EACCES);
    return {};
}

void removeOldDiscarded(const QString& parent, const QDateTime& now) {
    QDir discarded(recoveryFolder(parent) + QLatin1Char('/') + kDiscarded);
    const QStringList entries = discarded.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        QDateTime stamp = QDateTime::fromString(entry.left(16), kStampFormat);
        stamp.setTimeSpec(Qt::UTC);
        // A name this program did not make is not its to remove.
        if (stamp.isValid() && stamp.addDays(kKeepDiscardedDays) < now)
            QDir(discarded.filePath(entry)).removeRecursively();
    }
}

} // namespace pw
