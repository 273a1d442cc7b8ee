#include "settings/settings_file.h"

#include "main/text_encoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace pw {

namespace {

QString* fieldAt(SettingsRecord& r, int index) {
    QString* fields[kSettingsFieldCount] = {
        &r.Title, &r.PicLink, &r.PicURL, &r.URLDescription, &r.URL, &r.EmailDescription, &r.EMail};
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

QString settingsFilePath(const QString& programFolder) {
    if (!programFolder.isEmpty()) {
        const QString besideProgram = QDir(programFolder).filePath(QStringLiteral("settings.txt"));
        const QFileInfo file(besideProgram);
        const QFileInfo folder(programFolder);
        // A folder of that name, a read-only file or a folder the user cannot write to would
        // make every OK in the Settings dialog fail; the per-user folder can hold the file.
        const bool usable = file.exists() ? (file.isFile() && file.isWritable())
                                          : (folder.isDir() && folder.isWritable());
        if (usable)
            return besideProgram;
    }
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (config.isEmpty()) // no home folder at all: keep to the program's folder, come what may
        return QDir(programFolder).filePath(QStringLiteral("settings.txt"));
    QDir().mkpath(config);
    return QDir(config).filePath(QStringLiteral("settings.txt"));
}

SettingsRecord ReadSettings(const QString& path) {
    if (!QFileInfo::exists(path)) {
        // NewOnly: should the file appear meanwhile, it is left alone rather than truncated.
        QFile created(path);
        if (created.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            created.close();
        return {};
    }
    const ReadResult read = readFileSafely(path);
    if (!read)
        return {};
    return decodeSettings(*read.bytes);
}

IoResult WriteSettings(const QString& path, const SettingsRecord& record) {
    QByteArray old;
    if (QFileInfo::exists(path)) {
        ReadResult read = readFileSafely(path);
        if (!read)
            return IoResult::failure(read.error);
        old = std::move(*read.bytes);
    }
    return writeFileSafely(path, encodeSettings(record, old));
}

} // namespace pw
