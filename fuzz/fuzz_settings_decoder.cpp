// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file's bytes come from whatever lies beside the program. Decoding must never
// crash, and writing back what was read must keep every field (as far as a 256-byte field can
// hold it) and every byte after the record.

#include "core/settings/settings_file.h"
#include "core/text/text_encoding.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>

using namespace pw;

namespace {

QString* field(SettingsRecord& r, int i) {
    QString* fields[kSettingsFieldCount] = {
        &r.title, &r.picLink, &r.picURL, &r.urlDescription, &r.url, &r.emailDescription, &r.email};
    return fields[i];
}

// Blanks at the ends do not survive a round trip: the reader removes them.
QString withoutEndBlanks(const QString& s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && s[end - 1] == QLatin1Char(' '))
        --end;
    return s.mid(begin, end - begin);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    SettingsRecord first = decodeSettings(bytes);
    const QByteArray written = encodeSettings(first, bytes);

    PW_FUZZ_CHECK(written.size() == qMax<qsizetype>(kSettingsRecordBytes, bytes.size()));
    PW_FUZZ_CHECK(written.mid(kSettingsRecordBytes) == bytes.mid(kSettingsRecordBytes));
    PW_FUZZ_CHECK(isValidUtf8(written.left(kSettingsRecordBytes)));

    SettingsRecord second = decodeSettings(written);
    for (int i = 0; i < kSettingsFieldCount; ++i) {
        const QString& before = *field(first, i);
        const QString& after = *field(second, i);
        // Blanks go from the front of every field; only a zero byte can keep some at its end.
        PW_FUZZ_CHECK(!before.startsWith(QLatin1Char(' ')));
        PW_FUZZ_CHECK(encodeText(after).size() <= kSettingsFieldBytes);
        if (encodeText(before).size() <= kSettingsFieldBytes)
            PW_FUZZ_CHECK(after == withoutEndBlanks(before));
        else // too long for the field: cut at a character boundary, never altered
            PW_FUZZ_CHECK(before.startsWith(after));
    }
    // What was read once is then stable: writing it again changes no byte.
    PW_FUZZ_CHECK(encodeSettings(second, written) == written);
    return 0;
}
