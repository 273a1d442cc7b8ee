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
