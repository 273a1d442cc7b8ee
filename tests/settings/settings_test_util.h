// SPDX-License-Identifier: GPL-3.0-or-later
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
    return {r.title, r.picLink, r.picURL, r.urlDescription, r.url, r.emailDescription, r.email};
}

inline SettingsRecord recordOf(const QStringList& v) {
    SettingsRecord record;
    record.title = v.value(0);
    record.picLink = v.value(1);
    record.picURL = v.value(2);
    record.urlDescription = v.value(3);
    record.url = v.value(4);
    record.emailDescription = v.value(5);
    record.email = v.value(6);
    return record;
}

// Seven empty values but one.
inline QStringList valuesWith(int index, const QString& value) {
    QStringList values(kSettingsFieldCount);
    values[index] = value;
    return values;
}

} // namespace pw::test
