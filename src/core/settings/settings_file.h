// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/io/file_io.h"
#include "core/page_details/page_details.h"

#include <QByteArray>
#include <QString>
#include <array>

namespace pw {

// The record of the settings file: the page details but the page text, as seven blank-filled
// fields of 256 bytes in the details' order. The page text is neither read nor written.
using SettingsRecord = PageDetails;

constexpr int kSettingsFieldBytes = 256;
constexpr int kSettingsFieldCount = 7;
constexpr int kSettingsRecordBytes = kSettingsFieldBytes * kSettingsFieldCount; // 1792

// Whether a value fits its field whole, as the file writes it (UTF-8): a field holds
// kSettingsFieldBytes bytes, however many characters that is.
bool fitsSettingsField(const QString& value);

// Decodes record 1 from the file's bytes: a short file reads as if zero bytes followed; each
// field loses its blanks at both ends and then ends before its first zero character.
SettingsRecord decodeSettings(const QByteArray& fileBytes);

// The file's new bytes: the record, then every byte the old file held after it.
QByteArray encodeSettings(const SettingsRecord& record, const QByteArray& oldFileBytes);

// The two places a settings file may live: the per-user configuration folder and the
// program's folder. The per-user file, once it exists, is the one that counts; until then the
// file beside the program is read (it may be read-only: defaults an administrator gave).
struct SettingsFiles {
    QString userFile;    // empty: no per-user folder is known
    QString programFile; // empty: no program folder is known

    // Just this one file, read and written: nothing else is looked at.
    SettingsFiles(QString onlyFile = {}) : programFile(std::move(onlyFile)) {}
    SettingsFiles(QString user, QString program)
        : userFile(std::move(user)), programFile(std::move(program)) {}

    // "settings.txt" beside the program and in the per-user configuration folder.
    static SettingsFiles forProgramFolder(const QString& programFolder);

    // The file whose values count; empty when neither exists yet.
    QString readPath() const;
    // Where new values go: the per-user file once it exists; else beside the program when its
    // folder allows the safe replace there; else the per-user file.
    QString writePath() const;
};

// Reads the settings. When neither file exists and the next write would go beside the
// program, the file is created empty there, as on a first start. A file that exists but
// cannot be read is a failure: its values count as empty.
Result<SettingsRecord> ReadSettings(const SettingsFiles& files);

// Writes the record to the write path through the safe-write helper, keeping any bytes that
// followed the record in the file that was read.
Result<void> WriteSettings(const SettingsFiles& files, const SettingsRecord& record);

} // namespace pw
