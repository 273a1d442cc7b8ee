#pragma once

#include "main/file_io.h"

#include <QByteArray>
#include <QString>
#include <array>

namespace pw {

// The record of the settings file: seven blank-filled fields of 256 bytes, in this order.
struct SettingsRecord {
    QString Title;
    QString PicLink;
    QString PicURL;
    QString URLDescription;
    QString URL;
    QString EmailDescription;
    QString EMail;
};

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

// Where the settings live: "settings.txt" in the program's folder, or in the per-user
// configuration folder when the program's folder cannot hold it.
QString settingsFilePath(const QString& programFolder);

// Reads the settings; a missing file is created empty. A file that cannot be created or read
// yields empty values: the program starts all the same.
SettingsRecord ReadSettings(const QString& path);

// Writes the record through the safe-write helper, keeping any bytes after it.
IoResult WriteSettings(const QString& path, const SettingsRecord& record);

} // namespace pw
