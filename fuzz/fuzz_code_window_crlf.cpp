// SPDX-License-Identifier: GPL-3.0-or-later
// The code window's editor holds a file's text as UTF-8 with the file's own line ends, and
// speaks CR LF to every other window. Whatever file comes in, the text read back must have
// only CR LF line ends (and converting again changes nothing), a chunk cut for the UTF-8
// check must hold back no more than an incomplete character, and the file written a part at a
// time must be the whole text's bytes.

#include "core/text/editor_text.h"
#include "core/text/text_encoding.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>

using namespace pw;

namespace {

bool onlyCrLf(QByteArrayView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
            return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
    }
    return true;
}

QByteArray streamed(QByteArrayView text, const TextFormat& format, LineEnd finalEnd) {
    EditorFileBytes bytes(text, format, finalEnd);
    QByteArray file;
    while (const std::optional<QByteArrayView> part = bytes.next())
        file += part->toByteArray();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    const DecodedText opened = decodeFile(file, TextFileKind::Html);
    const QByteArray held = opened.text.toUtf8();

    const QByteArray shown = convertLineEnds(held, LineEnd::CrLf);
    PW_FUZZ_CHECK(onlyCrLf(shown));
    PW_FUZZ_CHECK(convertLineEnds(shown, LineEnd::CrLf) == shown);
    PW_FUZZ_CHECK(convertLineEnds(convertLineEnds(held, LineEnd::Lf), LineEnd::CrLf) == shown);

    const qsizetype complete = completeUtf8Length(file);
    PW_FUZZ_CHECK(complete <= file.size() && file.size() - complete <= 3);
    if (QByteArrayView(file).isValidUtf8())
        PW_FUZZ_CHECK(QByteArrayView(file).first(complete).isValidUtf8());

    // Written in the file's own format when it holds the text, else as the window saves it.
    TextFormat format = opened.format;
    if (!canEncode(opened.text, format))
        format = TextFormat{FileEncoding::Utf8, {}, format.lineEnd, true};
    const LineEnd finalEnd = finalLineEnd(file, opened.format.encoding).value_or(format.lineEnd);
    const std::optional<QByteArray> whole =
        encodeFile(QString(opened.text + lineEndText(finalEnd)), format);
    PW_FUZZ_CHECK(whole.has_value());
    PW_FUZZ_CHECK(streamed(held, format, finalEnd) == *whole);
    return 0;
}
