// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recovery/recovery_copy.h"
#include "core/result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QLockFile;

namespace pw {

// Where recovery copies live, under a parent folder the caller gives (the program passes the
// user's data folder):
//
//   recovery/                     mode 0700, made when first needed
//   recovery/RUN.lock             held by the running program RUN (pid and a random part)
//   recovery/RUN/copy             its one recovery copy, while it has unsaved changes
//   recovery/discarded/TIME-RUN/  copies the user chose not to recover, kept 7 days
//
// A folder whose lock nobody holds (its program ended or was killed: a lock of a dead process
// counts as free) belongs to an earlier run.
QString recoveryFolder(const QString& parent);

// This running program's place for its copy, claimed for as long as the object lives.
class RecoveryPlace {
public:
    explicit RecoveryPlace(QString parent);
    ~RecoveryPlace();
    RecoveryPlace(const RecoveryPlace&) = delete;
    RecoveryPlace& operator=(const RecoveryPlace&) = delete;

    // Writes the copy through the safe write, so a kill leaves the old copy or the new one.
    Result<void> write(const RecoveryCopy& copy);
    // Removes the copy (nothing unsaved any more).
    Result<void> remove();
    QString copyPath() const;

private:
    Result<void> claim();

    QString parent_;
    QString run_;
    std::unique_ptr<QLockFile> lock_;
};

// The copies of earlier runs that no running program owns. Each stays claimed (locked) while
// this object lives, so a second program starting at the same time does not offer them too.
class EarlierCopies {
public:
    explicit EarlierCopies(const QString& parent);
    ~EarlierCopies();
    EarlierCopies(const EarlierCopies&) = delete;
    EarlierCopies& operator=(const EarlierCopies&) = delete;

    // The copies' files, the newest first.
    const QStringList& files() const { return files_; }
    static Result<RecoveryCopy> read(const QString& file);
    // Moves a copy's folder to discarded/, stamped with now.
    Result<void> discard(const QString& file, const QDateTime& now);
    // Removes a copy that has been recovered (its content now lives in this run's copy).
    Result<void> remove(const QString& file);

private:
    QString parent_;
    QStringList files_;
    std::vector<std::unique_ptr<QLockFile>> locks_;
};

// Removes the discarded copies older than seven days before now.
void removeOldDiscarded(const QString& parent, const QDateTime& now);

} // namespace pw
