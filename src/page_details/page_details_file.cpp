/*
 * Converts the eight page details fields to and from the bytes of a page details file.
 * encodePageDetails writes each field between quotes, ends it with CR LF and encodes it in UTF-8,
 * refusing any field that holds a CR. decodePageDetails splits off the first eight lines, picks
 * one encoding for all of them and takes the quotes off. Each failure comes back as a message that
 * names the field or gives the line number counted from one.
 */
#include "page_details/page_details_file.h"

#include "main/text_encoding.h"

#include <QObject>
#include <QVarLengthArray>

namespace pw {

namespace {

constexpr char kQuote = '"';
constexpr char kCR = '\r';
constexpr char kLF = '\n';

} // namespace

// Maps a line index to its field's name; index 7 and any index outside 0..6 both give the e-mail
// address.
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

PageDetailsBytes encodePageDetails(const PageDetailsFields& fields) {
    QByteArray bytes;
    for (int line = 0; line < kPageDetailsLineCount; ++line) {
        const QString& value = fields[line];
        // Only CR is refused, because the reader ends a line there; an LF is kept and reads back
        // as part of the value.
        if (value.contains(QLatin1Char(kCR)))
            return {std::nullopt,
                    QObject::tr("the %1 holds a line break, which a page details file cannot "
                                "keep; remove it and save again")
                        .arg(pageDetailsFieldName(line))};
        // An empty field is written as two quotes, so its line is never empty and reads back as an
        // empty text.
        bytes += kQuote;
        bytes += encodeText(value);
        bytes += kQuote;
        bytes += kCR;
        bytes += kLF;
    }
    return {std::move(bytes), {}};
}

PageDetailsRead decodePageDetails(const QByteArray& bytes) {
    const auto failure = [](QString reason) { return PageDetailsRead{std::nullopt, reason}; };

    // A byte-order mark is not part of the title; editors on Windows like to add one.
    qsizetype pos = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // begin marks where the eight lines start, so the encoding test after the loop skips the
    // byte-order mark.
    const qsizetype begin = pos;

    // Splitting on bytes is safe for both encodings: CR is never part of a UTF-8 sequence.
    QVarLengthArray<QByteArray, kPageDetailsLineCount> lines;
    while (lines.size() < kPageDetailsLineCount) {
        // When the bytes run out before eight lines are read, lines.size() is the number of
        // complete lines found.
        if (pos >= bytes.size()) {
            if (lines.isEmpty())
                return failure(QObject::tr("the file is empty, but a page details file has "
                                           "eight lines"));
            return failure(QObject::tr("the file ends after line %1, but a page details file "
                                       "has eight lines")
                               .arg(lines.size()));
        }
        // Example: the bytes "a" CR LF "b" give the line "a", and pos steps past the CR and the LF
        // to 5. No CR follows, so the last line runs to the end of the bytes and pos goes one past
        // the size.
        qsizetype end = bytes.indexOf(kCR, pos);
        if (end < 0)
            end = bytes.size();
        lines.append(bytes.mid(pos, end - pos));
        pos = end + 1;
        // The LF test needs end inside the bytes, because a line ended by the end of the file has
        // no CR. After a lone CR, pos already sits on the next line's first byte.
        if (end < bytes.size() && pos < bytes.size() && bytes[pos] == kLF)
            ++pos;
    }

    // The eight lines decide the encoding together, so one page never mixes two code pages;
    // whatever follows them is never looked at.
    const bool utf8 = isValidUtf8(bytes.mid(begin, pos - begin));
    PageDetailsFields fields;
    for (int line = 0; line < kPageDetailsLineCount; ++line) {
        const QByteArray& raw = lines[line];
        if (raw.isEmpty())
            return failure(QObject::tr("line %1 is empty").arg(line + 1));
        // A lone quote would slip past the two-character strip test and come back as a quote
        // character, so it is refused outright.
        if (raw.size() == 1 && raw[0] == kQuote)
            return failure(QObject::tr("line %1 holds only a double quote").arg(line + 1));
        QString text = utf8 ? QString::fromUtf8(raw) : decodeWindows1252(raw);
        // Exactly one quote comes off each end. A line lacking either quote is kept whole, so "abc
        // reads as "abc and ""x"" reads as "x".
        if (text.size() >= 2 && text.startsWith(QLatin1Char(kQuote)) &&
            text.endsWith(QLatin1Char(kQuote)))
            text = text.mid(1, text.size() - 2);
        fields[line] = std::move(text);
    }
    return {std::move(fields), {}};
}

} // namespace pw
