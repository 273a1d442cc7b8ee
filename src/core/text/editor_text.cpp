// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/editor_text.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace pw {

QByteArray convertLineEnds(QByteArrayView text, LineEnd lineEnd) {
    const QLatin1String end = lineEndText(lineEnd);
    QByteArray out;
    out.reserve(text.size() + (end.size() == 2 ? text.count('\n') + text.count('\r') : 0));
    const char* src = text.data();
    const char* const last = src + text.size();
    while (src != last) {
        const char* brk = src;
        while (brk != last && *brk != '\r' && *brk != '\n')
            ++brk;
        out.append(src, brk - src);
        if (brk == last)
            break;
        out.append(end.data(), end.size());
        src = brk + (*brk == '\r' && brk + 1 != last && brk[1] == '\n' ? 2 : 1);
    }
    return out;
}

LineEnd firstLineEnd(QByteArrayView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\r')
            return i + 1 < text.size() && text[i + 1] == '\n' ? LineEnd::CrLf : LineEnd::Cr;
        if (text[i] == '\n')
            return LineEnd::Lf;
    }
    return LineEnd::CrLf;
}

qsizetype finalLineEndLength(QByteArrayView text) {
    if (text.endsWith("\r\n"))
        return 2;
    return text.endsWith('\r') || text.endsWith('\n') ? 1 : 0;
}

std::optional<LineEnd> finalLineEnd(QByteArrayView bytes, FileEncoding encoding) {
    const auto unit = [&](qsizetype back) -> char {
        // The back-th code unit from the end, as a character when it is one byte wide.
        if (encoding == FileEncoding::Utf16LE || encoding == FileEncoding::Utf16BE) {
            const qsizetype at = bytes.size() - 2 * back;
            if (at < 0)
                return 0;
            const char high = encoding == FileEncoding::Utf16LE ? bytes[at + 1] : bytes[at];
            const char low = encoding == FileEncoding::Utf16LE ? bytes[at] : bytes[at + 1];
            return high == 0 ? low : 0;
        }
        return bytes.size() >= back ? bytes[bytes.size() - back] : 0;
    };
    if (unit(1) == '\n')
        return unit(2) == '\r' ? LineEnd::CrLf : LineEnd::Lf;
    if (unit(1) == '\r')
        return LineEnd::Cr;
    return std::nullopt;
}

qsizetype completeUtf8Length(QByteArrayView chunk) {
    // Walks back over at most three continuation bytes to the sequence's lead byte; the
    // sequence is complete when the lead byte says it is as long as what follows it.
    const qsizetype size = chunk.size();
    for (qsizetype back = 1; back <= 4 && back <= size; ++back) {
        const auto byte = uchar(chunk[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const qsizetype length = byte < 0x80            ? 1
                                 : (byte & 0xE0) == 0xC0 ? 2
                                 : (byte & 0xF0) == 0xE0 ? 3
                                 : (byte & 0xF8) == 0xF0 ? 4
                                                         : 1; // not a lead byte: invalid anyway
        return length > back ? size - back : size;
    }
    return size;
}

QByteArrayView leadingBlanks(QByteArrayView line) {
    qsizetype n = 0;
    while (n < line.size() && (line[n] == ' ' || line[n] == '\t'))
        ++n;
    return line.first(n);
}

EditorFileBytes::EditorFileBytes(QByteArrayView text, const TextFormat& format,
                                 LineEnd finalLineEnd)
    : text_(text), format_(format), finalLineEnd_(finalLineEnd), encoder_(format),
      // A text that begins with U+FEFF keeps it: it is a character of the text here, not a
      // byte-order mark.
      decoder_(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom) {}

std::optional<QByteArrayView> EditorFileBytes::next() {
    const bool utf8 =
        format_.encoding == FileEncoding::Utf8 || format_.encoding == FileEncoding::Utf8Bom;
    const QLatin1String lineEnd = lineEndText(finalLineEnd_);
    switch (step_) {
    case 0:
        ++step_;
        buffer_ = byteOrderMark(format_);
        return QByteArrayView(buffer_);
    case 1:
        if (utf8) {
            ++step_;
            return text_;
        }
        {
            // A charset named by the page is converted in one piece, since some keep a state
            // between characters; the others a quarter of a megabyte at a time.
            const bool whole = format_.encoding == FileEncoding::Named;
            qsizetype end = whole ? text_.size() : std::min(text_.size(), start_ + 256 * 1024);
            if (end < text_.size())
                end = start_ + completeUtf8Length(text_.sliced(start_, end - start_));
            QString piece = decoder_.decode(text_.sliced(start_, end - start_));
            start_ = end;
            if (start_ == text_.size()) {
                piece += lineEnd;
                step_ = 3;
            }
            buffer_ = encoder_.encode(piece);
            return QByteArrayView(buffer_);
        }
    case 2:
        step_ = 3;
        return QByteArrayView(lineEnd.data(), lineEnd.size());
    default:
        return std::nullopt;
    }
}

} // namespace pw
