// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/page_details/page_details_file.h"

#include "core/text/text_encoding.h"

#include <QObject>
#include <QVarLengthArray>

namespace pw {

namespace {

constexpr char kQuote = '"';
constexpr char kCR = '\r';
constexpr char kLF = '\n';

} // namespace

QString pageDetailsFieldName(int line) {
    switch (line) {
    case 0:
        return QObject::tr("title");
    case 1:
        return QObject::tr("page text");
    case 2:
        return QObject::tr("picture link");
    case 3:
        return QObject::tr("picture address");
    case 4:
        return QObject::tr("hyperlink description");
    case 5:
        return QObject::tr("website address");
    case 6:
        return QObject::tr("e-mail link description");
    default:
        return QObject::tr("e-mail address");
    }
}

bool fitsEncoding(const PageDetails& fields, const TextFormat& format) {
    for (int line = 0; line < kPageDetailsLineCount; ++line)
        if (!canEncode(fields[line], format))
            return false;
    return true;
}

Result<QByteArray> encodePageDetails(const PageDetails& fields,
                                     const PageDetailsExtra& extra) {
    const QLatin1String lineEnd = lineEndText(extra.format.lineEnd);
    QString text;
    for (int line = 0; line < kPageDetailsLineCount; ++line) {
        const QString& value = fields[line];
        if (value.contains(QLatin1Char(kCR)))
            return Failure{{},
                           QObject::tr("the %1 holds a line break, which a page details file "
                                       "cannot keep; remove it and save again")
                               .arg(pageDetailsFieldName(line))};
        text += QLatin1Char(kQuote);
        text += value;
        text += QLatin1Char(kQuote);
        // The tail begins with the eighth line's own line end.
        if (line + 1 < kPageDetailsLineCount || extra.tail.isEmpty())
            text += lineEnd;
    }
    std::optional<QByteArray> bytes = encodeFile(text, extra.format);
    if (!bytes)
        return Failure{{},
                       QObject::tr("the page holds characters that %1 cannot store")
                           .arg(encodingName(extra.format))};
    *bytes += extra.tail;
    return std::move(*bytes);
}

namespace {

// The eight fields of a decoded text, and the text after the eighth line's line end when
// there is more.
Result<PageDetailsFile> parseLines(const DecodedText& decoded,
                                   std::optional<qsizetype>* tailStart) {
    const auto failure = [](QString reason) {
        return Result<PageDetailsFile>(Failure{{}, std::move(reason)});
    };
    // The file's last line end is off the text already, so the text's end ends the last line
    // whether or not the file had one there; only an empty file has no line at all.
    const QString& text = decoded.text;
    if (text.isEmpty() && !decoded.format.endedWithLineEnd)
        return failure(QObject::tr("the file is empty, but a page details file has eight lines"));

    QVarLengthArray<QStringView, kPageDetailsLineCount> lines;
    qsizetype pos = 0;
    for (;;) {
        qsizetype end = text.indexOf(QLatin1Char(kCR), pos);
        const bool last = end < 0;
        if (last)
            end = text.size();
        lines.append(QStringView(text).sliced(pos, end - pos));
        if (last)
            break;
        if (lines.size() == kPageDetailsLineCount) {
            *tailStart = end;
            break;
        }
        pos = end + 1;
        if (pos < text.size() && text.at(pos) == QLatin1Char(kLF))
            ++pos;
    }
    if (lines.size() < kPageDetailsLineCount)
        return failure(QObject::tr("the file ends after line %1, but a page details file has "
                                   "eight lines")
                           .arg(lines.size()));

    PageDetails fields;
    for (int line = 0; line < kPageDetailsLineCount; ++line) {
        QStringView value = lines[line];
        if (value.isEmpty())
            return failure(QObject::tr("line %1 is empty").arg(line + 1));
        if (value.size() == 1 && value[0] == QLatin1Char(kQuote))
            return failure(QObject::tr("line %1 holds only a double quote").arg(line + 1));
        if (value.size() >= 2 && value.startsWith(QLatin1Char(kQuote)) &&
            value.endsWith(QLatin1Char(kQuote)))
            value = value.sliced(1, value.size() - 2);
        fields[line] = value.toString();
    }
    return PageDetailsFile{std::move(fields), {decoded.format, {}}};
}

// Where the eighth line's line end begins and ends, in a file of one byte per line-end
// character; nothing when the file has no eight line ends.
std::optional<std::pair<qsizetype, qsizetype>> eighthLineEnd(const QByteArray& bytes) {
    qsizetype pos = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    for (int line = 0; line < kPageDetailsLineCount; ++line) {
        const qsizetype end = bytes.indexOf(kCR, pos);
        if (end < 0)
            return std::nullopt;
        pos = end + 1;
        if (pos < bytes.size() && bytes[pos] == kLF)
            ++pos;
        if (line + 1 == kPageDetailsLineCount)
            return std::make_pair(end, pos);
    }
    return std::nullopt;
}

// Whatever follows the eighth line, from its line end on, ends with a line end.
void endTail(PageDetailsExtra& extra) {
    extra.format.endedWithLineEnd = extra.tail.endsWith(kCR) || extra.tail.endsWith("\r\n");
    if (!extra.format.endedWithLineEnd)
        extra.tail += lineEndText(extra.format.lineEnd).latin1();
}

} // namespace

Result<PageDetailsFile> decodePageDetails(const QByteArray& bytes) {
    std::optional<qsizetype> tailStart;
    const DecodedText whole = decodeFile(bytes, TextFileKind::PageDetails);
    // In UTF-16 the lines are found in the text. So they are when the file only begins like
    // UTF-16: its eight lines on their own might read as UTF-16 where the whole file does not.
    if (whole.format.encoding == FileEncoding::Utf16LE ||
        whole.format.encoding == FileEncoding::Utf16BE || bytes.startsWith("\xFF\xFE") ||
        bytes.startsWith("\xFE\xFF")) {
        Result<PageDetailsFile> read = parseLines(whole, &tailStart);
        if (read && tailStart) {
            // The text lacks the file's last line end; it is written back with the file's.
            TextEncoder encoder(whole.format);
            read->extra.tail = encoder.encode(
                QString(whole.text.mid(*tailStart) + lineEndText(whole.format.lineEnd)));
        }
        return read;
    }
    // A CR is one byte in UTF-8 and Windows-1252 and never part of another character, so the
    // eight lines are found in the bytes, and they alone choose the encoding.
    const auto lineEnd = eighthLineEnd(bytes);
    if (!lineEnd || lineEnd->second == bytes.size())
        return parseLines(whole, &tailStart);
    Result<PageDetailsFile> read =
        parseLines(decodeFile(bytes.left(lineEnd->second), TextFileKind::PageDetails), &tailStart);
    if (!read)
        return read;
    read->extra.tail = bytes.mid(lineEnd->first);
    endTail(read->extra);
    return read;
}

} // namespace pw
