// SPDX-License-Identifier: GPL-3.0-or-later
// Every record the program reads is turned into text by decodeText: UTF-8 when the bytes are
// valid UTF-8, Windows-1252 otherwise. Checked against an independent reading of the UTF-8
// rules, so that a valid UTF-8 file always comes back byte for byte when saved again. Files
// are read by decodeFile, whose text and format must give every byte back: the text encodes
// to the file less its last line end, and that line end is one the file kind knows.

#include "core/text/text_encoding.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>

using namespace pw;

namespace {

// Well-formed UTF-8 as the standard defines it: shortest form only, no surrogates, nothing
// above U+10FFFF. Noncharacters are well-formed.
bool wellFormedUtf8(const uint8_t* p, size_t n) {
    size_t i = 0;
    while (i < n) {
        const uint8_t b = p[i];
        size_t len;
        uint32_t cp;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        for (size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = decodeText(bytes);
    const bool valid = wellFormedUtf8(data, size);

    PW_FUZZ_CHECK(isValidUtf8(bytes) == valid);
    PW_FUZZ_CHECK(text.size() <= bytes.size()); // never more characters than bytes
    if (valid) {
        PW_FUZZ_CHECK(encodeText(text) == bytes);
    } else {
        PW_FUZZ_CHECK(text.size() == bytes.size()); // one character per byte
        PW_FUZZ_CHECK(text == decodeWindows1252(bytes));
    }

    for (const TextFileKind kind : {TextFileKind::Html, TextFileKind::PageDetails}) {
        const DecodedText decoded = decodeFile(bytes, kind);
        // Written in one piece with the line end that was taken off, as Save writes a text
        // and its line end, the file comes back.
        int matches = 0;
        for (const char* end : {"", "\r", "\n", "\r\n"}) {
            if (kind == TextFileKind::PageDetails && qstrcmp(end, "\n") == 0)
                continue;
            const std::optional<QByteArray> again =
                encodeFile(decoded.text + QLatin1String(end), decoded.format);
            if (again == bytes && decoded.format.endedWithLineEnd == (*end != 0))
                ++matches;
        }
        PW_FUZZ_CHECK(matches == 1);
    }

    // Cutting the text to a field width keeps a prefix and never splits a character.
    const int width = size ? int(data[0]) + 1 : 0;
    const QByteArray encoded = encodeText(text);
    const QByteArray cut = encodeTextLimited(text, width);
    PW_FUZZ_CHECK(cut.size() <= width);
    PW_FUZZ_CHECK(encoded.startsWith(cut));
    PW_FUZZ_CHECK(isValidUtf8(cut));
    if (encoded.size() <= width)
        PW_FUZZ_CHECK(cut == encoded);
    else // only a partial character may be left out: at most 3 bytes short of the width
        PW_FUZZ_CHECK(cut.size() >= width - 3);
    return 0;
}
