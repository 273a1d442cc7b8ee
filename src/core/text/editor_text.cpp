// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/editor_text.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace pw {

QString withLineEnds(const QString& raw, QLatin1String lineEnd) {
    const qsizetype breaks = raw.count(QChar::ParagraphSeparator);
    if (breaks == 0)
        return raw;
    QString out(raw.size() + breaks * (lineEnd.size() - 1), Qt::Uninitialized);
    QChar* dst = out.data();
    const QStringView text(raw);
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(QChar::ParagraphSeparator, from);
        const qsizetype end = at < 0 ? text.size() : at;
        std::copy(text.begin() + from, text.begin() + end, dst);
        dst += end - from;
        if (at < 0)
            break;
        for (const char c : lineEnd)
            *dst++ = QLatin1Char(c);
        from = at + 1;
    }
    return out;
}

qsizetype editorLength(QStringView text) {
    qsizetype crlf = 0;
    for (qsizetype at = text.indexOf(u'\r'); at >= 0; at = text.indexOf(u'\r', at + 1))
        crlf += at + 1 < text.size() && text.at(at + 1) == u'\n';
    return text.size() - crlf;
}

bool sameEditorText(QStringView raw, QStringView text) {
    if (editorLength(text) != raw.size())
        return false;
    qsizetype j = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++j) {
        QChar c = text.at(i);
        if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            c = QChar::ParagraphSeparator;
        } else if (c == u'\n') {
            c = QChar::ParagraphSeparator;
        }
        if (raw.at(j) != c)
            return false;
    }
    return true;
}

FileBytes::FileBytes(QString raw, const TextFormat& format)
    : raw_(std::move(raw)), format_(format), encoder_(format),
      lineEnd_(lineEndText(format.lineEnd)),
      utf8_(format.encoding == FileEncoding::Utf8 || format.encoding == FileEncoding::Utf8Bom) {}

std::optional<QByteArrayView> FileBytes::next() {
    if (ended_)
        return std::nullopt;
    if (!utf8_)
        return nextEncoded();
    constexpr qsizetype kWrite = 1024 * 1024;
    constexpr qsizetype kPiece = 16 * 1024;
    // Room for a full buffer, one more piece at three bytes a character (a line end in
    // place of a separator is shorter), the byte-order mark and a line end.
    if (buffer_.isEmpty())
        buffer_.resize(std::min(kWrite, 3 * raw_.size()) + 3 * kPiece + 5);
    char* const begin = buffer_.data();
    char* dst = begin;
    if (start_ == 0) {
        const QByteArray mark = byteOrderMark(format_);
        dst = std::copy(mark.begin(), mark.end(), dst);
    }
    while (dst - begin < kWrite && start_ < raw_.size()) {
        qsizetype end = std::min(raw_.size(), start_ + kPiece);
        // A surrogate pair stays in one piece, so it is encoded as in the whole text.
        if (end < raw_.size() && raw_.at(end - 1).isHighSurrogate())
            --end;
        dst = withLineEnds(encodeText(QStringView(raw_).sliced(start_, end - start_)), dst);
        start_ = end;
    }
    if (start_ == raw_.size()) {
        dst = std::copy(lineEnd_.begin(), lineEnd_.end(), dst);
        ended_ = true;
    }
    return QByteArrayView(begin, dst - begin);
}

char* FileBytes::withLineEnds(const QByteArray& piece, char* dst) const {
    const char* src = piece.constData();
    const char* const last = src + piece.size();
    while (src != last) {
        const auto* lead = static_cast<const char*>(std::memchr(src, '\xE2', size_t(last - src)));
        const bool separator = lead && last - lead >= 3 && lead[1] == '\x80' && lead[2] == '\xA9';
        const char* const runEnd = !lead ? last : separator ? lead : lead + 1;
        dst = std::copy(src, runEnd, dst);
        src = runEnd;
        if (separator) {
            dst = std::copy(lineEnd_.begin(), lineEnd_.end(), dst);
            src += 3;
        }
    }
    return dst;
}

std::optional<QByteArrayView> FileBytes::nextEncoded() {
    const qsizetype piece = format_.encoding == FileEncoding::Named ? raw_.size() + 1 : 256 * 1024;
    buffer_ = start_ == 0 ? byteOrderMark(format_) : QByteArray();
    qsizetype end = std::min(raw_.size(), start_ + piece);
    if (end < raw_.size() && raw_.at(end - 1).isHighSurrogate())
        --end;
    QString text = raw_.mid(start_, end - start_);
    text.replace(QChar::ParagraphSeparator, lineEnd_);
    start_ = end;
    if (start_ == raw_.size()) {
        text += lineEnd_;
        ended_ = true;
    }
    buffer_ += encoder_.encode(text);
    return QByteArrayView(buffer_);
}

} // namespace pw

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
      decoder_(QStringConverter::Utf8) {}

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
