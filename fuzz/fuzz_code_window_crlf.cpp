// SPDX-License-Identifier: GPL-3.0-or-later
// The code window speaks CR LF to every other window and to its files, while its editor
// holds its lines as blocks (U+2029 between them in its raw text). Whatever text comes in (a
// file read in any encoding, an insert dialog's text), the text read back must have only CR LF
// line ends, setting the same text again must be recognised as no change (and another text
// never), and the file written a part at a time must be the whole text's bytes.

#include "core/text/editor_text.h"
#include "core/text/text_encoding.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>

using namespace pw;

namespace {

bool onlyCrLf(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\r') &&
            (i + 1 == text.size() || text[i + 1] != QLatin1Char('\n')))
            return false;
        if (text[i] == QLatin1Char('\n') && (i == 0 || text[i - 1] != QLatin1Char('\r')))
            return false;
    }
    return true;
}

// What the editor holds for a text: CR LF, a lone CR and a lone LF each become one block break.
QString editorRaw(const QString& text) {
    QString raw = text;
    raw.replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator));
    raw.replace(QLatin1Char('\r'), QChar::ParagraphSeparator);
    raw.replace(QLatin1Char('\n'), QChar::ParagraphSeparator);
    return raw;
}

QByteArray streamed(const QString& raw, const TextFormat& format) {
    FileBytes bytes(raw, format);
    QByteArray file;
    while (const std::optional<QByteArrayView> part = bytes.next())
        file += part->toByteArray();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte splits the input: a file for the window, then text set over it.
    const size_t split = size == 0 ? 0 : 1 + size_t(data[0]) % size;
    const QByteArray file(reinterpret_cast<const char*>(data) + (size ? 1 : 0),
                          qsizetype(split > 0 ? split - 1 : 0));
    const QString other = decodeText(
        QByteArray(reinterpret_cast<const char*>(data) + split, qsizetype(size - split)));

    const DecodedText opened = decodeFile(file, TextFileKind::Html);
    const QString raw = editorRaw(opened.text);
    PW_FUZZ_CHECK(editorLength(opened.text) == raw.size());
    PW_FUZZ_CHECK(sameEditorText(raw, opened.text));

    const QString shown = withLineEnds(raw, QLatin1String("\r\n"));
    PW_FUZZ_CHECK(onlyCrLf(shown));
    PW_FUZZ_CHECK(sameEditorText(raw, shown));
    PW_FUZZ_CHECK(sameEditorText(raw, other) == (editorRaw(other) == raw));

    // Written in the file's own format when it holds the text, else as the window saves it.
    TextFormat format = opened.format;
    if (!canEncode(raw, format))
        format = TextFormat{FileEncoding::Utf8, {}, format.lineEnd, true};
    const QLatin1String lineEnd = lineEndText(format.lineEnd);
    const std::optional<QByteArray> whole =
        encodeFile(withLineEnds(raw, lineEnd) + lineEnd, format);
    PW_FUZZ_CHECK(whole.has_value());
    PW_FUZZ_CHECK(streamed(raw, format) == *whole);
    return 0;
}
