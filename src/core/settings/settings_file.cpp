// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/settings_file.h"

#include "core/text/text_encoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace pw {

namespace {

QString* fieldAt(SettingsRecord& r, int index) {
    QString* fields[kSettingsFieldCount] = {
        &r.title, &r.picLink, &r.picURL, &r.urlDescription, &r.url, &r.emailDescription, &r.email};
    return fields[index];
}

const QString* fieldAt(const SettingsRecord& r, int index) {
    return fieldAt(const_cast<SettingsRecord&>(r), index);
}

QByteArray trimBlanks(const QByteArray& field) {
    qsizetype begin = 0;
    qsizetype end = field.size();
    while (begin < end && field[begin] == ' ')
        ++begin;
    while (end > begin && field[end - 1] == ' ')
        --end;
    return field.mid(begin, end - begin);
}

// A byte-order mark says how the file is encoded and is no part of a value; an editor may put
// one before a field's blanks, so marks and blanks go together from the front.
QByteArray withoutLeadingMarks(const QByteArray& field) {
    static const QByteArray mark("\xEF\xBB\xBF");
    qsizetype begin = 0;
    for (;;) {
        if (begin < field.size() && field[begin] == ' ')
            ++begin;
        else if (field.mid(begin, mark.size()) == mark)
            begin += mark.size();
        else
            break;
    }
    return field.mid(begin);
}

} // namespace

SettingsRecord decodeSettings(const QByteArray& fileBytes) {
    QByteArray record = fileBytes.left(kSettingsRecordBytes);
    record.append(QByteArray(kSettingsRecordBytes - record.size(), '\0'));
    // The whole record decides the code page, so a file from a Windows program reads the
    // same way in every field.
    const bool utf8 = isValidUtf8(record);
    SettingsRecord result;
    for (int i = 0; i < kSettingsFieldCount; ++i) {
        QByteArray field = record.mid(i * kSettingsFieldBytes, kSettingsFieldBytes);
        if (utf8)
            field = withoutLeadingMarks(field);
        field = trimBlanks(field);
        const qsizetype zero = field.indexOf('\0');
        if (zero >= 0)
            field.truncate(zero);
        *fieldAt(result, i) = utf8 ? QString::fromUtf8(field) : decodeWindows1252(field);
    }
    return result;
}

bool fitsSettingsField(const QString& value) {
    return encodeText(value).size() <= kSettingsFieldBytes;
}

QByteArray encodeSettings(const SettingsRecord& record, const QByteArray& oldFileBytes) {
    QByteArray bytes;
    bytes.reserve(qMax<qsizetype>(kSettingsRecordBytes, oldFileBytes.size()));
    for (int i = 0; i < kSettingsFieldCount; ++i) {
        QByteArray field = encodeTextLimited(*fieldAt(record, i), kSettingsFieldBytes);
        field.append(QByteArray(kSettingsFieldBytes - field.size(), ' '));
        bytes += field;
    }
    if (oldFileBytes.size() > kSettingsRecordBytes)
        bytes += oldFileBytes.mid(kSettingsRecordBytes);
    return bytes;
}

namespace {

bool exists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

// The safe replace needs a new file beside the old one and a rename over it: the folder must
// take both, and an existing file must be one the user may write.
bool replaceAllowed(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return false;
    const QFileInfo file(path);
    if (!file.exists())
        return true;
    return file.isFile() && ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

} // namespace

SettingsFiles SettingsFiles::forProgramFolder(const QString& programFolder) {
    const QString name = QStringLiteral("settings.txt");
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return {config.isEmpty() ? QString() : QDir(config).filePath(name),
            programFolder.isEmpty() ? QString() : QDir(programFolder).filePath(name)};
}

QString SettingsFiles::readPath() const {
    if (exists(userFile))
        return userFile;
    if (exists(programFile))
        return programFile;
    return {};
}

QString SettingsFiles::writePath() const {
    // Values written anywhere else would be hidden by the per-user file at the next read.
    if (exists(userFile))
        return userFile;
    if (!programFile.isEmpty() && replaceAllowed(programFile))
        return programFile;
    return userFile.isEmpty() ? programFile : userFile;
}

Result<SettingsRecord> ReadSettings(const SettingsFiles& files) {
    const QString path = files.readPath();
    if (path.isEmpty()) {
        // The first start makes the empty file beside the program. An empty per-user file
        // would only hide defaults an administrator puts there later, so that one waits for
        // the first OK. A file that cannot be made holds no values to protect: that OK reports
        // why.
        const QString created = files.writePath();
        if (created.isEmpty() || created == files.userFile)
            return SettingsRecord{};
        // NewOnly: should the file appear meanwhile, it is left alone rather than truncated.
        QFile file(created);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            file.close();
        return SettingsRecord{};
    }
    const Result<QByteArray> read = readFileSafely(path);
    if (!read)
        return read.failure();
    return decodeSettings(*read);
}

Result<void> WriteSettings(const SettingsFiles& files, const SettingsRecord& record) {
    const QString target = files.writePath();
    // Bytes after the record stay with the settings, also when they move to the per-user file.
    QByteArray old;
    if (const QString source = files.readPath(); !source.isEmpty()) {
        Result<QByteArray> read = readFileSafely(source);
        if (!read)
            return read.failure();
        old = std::move(*read);
    }
    // The per-user folder may not exist yet; the program's folder is never made.
    if (!files.userFile.isEmpty() && target == files.userFile)
        QDir().mkpath(QFileInfo(target).absolutePath());
    return writeFileSafely(target, encodeSettings(record, old));
}

} // namespace pw
