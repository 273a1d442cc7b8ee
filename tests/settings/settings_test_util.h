#pragma once

#include "core/settings/settings_file.h"

#include <QByteArray>
#include <QStringList>

namespace pw::test {

// One field as it lies on disk: content, then blanks up to 256 bytes.
inline QByteArray blankFilled(const QByteArray& content) {
    return content + QByteArray(kSettingsFieldBytes - content.size(), ' ');
}

// A whole record from the contents of its seven fields (missing ones all blank).
inline QByteArray recordBytes(const QList<QByteArray>& contents) {
    QByteArray bytes;
    for (int i = 0; i < kSettingsFieldCount; ++i)
        bytes += blankFilled(i < contents.size() ? contents[i] : QByteArray());
    return bytes;
}

inline QStringList valuesOf(const SettingsRecord& r) {
    return {r.Title, r.PicLink, r.PicURL, r.URLDescription, r.URL, r.EmailDescription, r.EMail};
}

inline SettingsRecord recordOf(const QStringList& v) {
    return {v.value(0), v.value(1), v.value(2), v.value(3), v.value(4), v.value(5), v.value(6)};
}

// Seven empty values but one.
inline QStringList valuesWith(int index, const QString& value) {
    QStringList values(kSettingsFieldCount);
    values[index] = value;
    return values;
}

} // namespace pw::test
