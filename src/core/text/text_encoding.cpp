// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/text_encoding.h"
#include "core/text/windows1252.h"

#include <QStringDecoder>

namespace pw {

namespace {

// Stateless makes each decode call stand alone, so a sequence cut off at the end of the bytes is
// reported as an error instead of being held for a later call. ConvertInitialBom keeps a leading
// U+FEFF as a character rather than dropping it.
QStringDecoder utf8Decoder() {
    return QStringDecoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless |
                                                    QStringConverter::Flag::ConvertInitialBom);
}

// How far into a page its META is looked for. Browsers look at the first kilobyte; a page
// written by hand may have a longer head before it.
constexpr qsizetype kCharsetScan = 4096;

// Only A to Z change, one byte for one byte. Offsets in a lowered copy therefore still match the
// original bytes, which declaredCharset relies on.
char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// These are the five characters HTML counts as blanks inside a tag.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// Names browsers read as Windows-1252, so a page labelled Latin-1 comes back as it went.
bool isWindows1252Label(const QByteArray& lower) {
    // Compared by exact match against a name already lowered. None of these goes to a named
    // converter, since decodeFile falls back to Windows-1252 anyway.
    static const char* const labels[] = {
        "windows-1252",   "cp1252", "x-cp1252", "iso-8859-1", "iso8859-1",
        "iso_8859-1",     "latin1", "l1",       "us-ascii",   "ascii",
        "ansi_x3.4-1968", "cp819",  "ibm819",   "iso-ir-100"};
    for (const char* label : labels)
        if (lower == label)
            return true;
    return false;
}

// A prefix match, so "utf-8", "utf-16le", "utf8" and "ucs-2" all count. Such a page has already
// failed as UTF-8, so a Unicode label is not tried again here.
bool isUnicodeLabel(const QByteArray& lower) {
    return lower.startsWith("utf-") || lower.startsWith("utf8") || lower.startsWith("utf16") ||
           lower.startsWith("ucs-") || lower == "unicode";
}

// The named charset's reading of bytes, when it reads them without error and writes exactly
// the same bytes back.
std::optional<QString> decodeNamed(const QByteArray& bytes, const QByteArray& charset) {
    // An unknown name gives an invalid decoder and nothing; so do bytes that the charset flags as
    // wrong or writes back differently.
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    QStringEncoder encoder(charset.constData());
    const QByteArray again = encoder.encode(text);
    if (encoder.hasError() || again != bytes)
        return std::nullopt;
    return text;
}

// ConvertInitialBom matters because the caller has already cut off the mark: a second U+FEFF after
// it stays in the text.
std::optional<QString> decodeUtf16(QByteArrayView bytes, QStringConverter::Encoding encoding) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless |
                                         QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    // An unpaired surrogate has no UTF-8 form, in which the editor holds the text.
    if (decoder.hasError() || !QStringView(text).isValidUtf16())
        return std::nullopt;
    // An odd byte at the end, for one, would be lost.
    QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
    if (encoder.encode(text) != bytes.toByteArray())
        return std::nullopt;
    return text;
}

// The text's line-end style and its last line end taken off; returns that line end.
QString takeLineEnds(DecodedText& decoded, TextFileKind kind) {
    // The style comes from the first CR, or, in HTML only, from the first LF. In any other kind of
    // file an LF is ignored, so "a\nb\n" keeps CrLf, ends with no line end, and loses nothing. In
    // HTML it gets Lf and loses the last "\n". For "a\r\nb\r" the style is CrLf and the lone "\r"
    // at the end is taken off and returned.
    QString& text = decoded.text;
    const bool lfEnds = kind == TextFileKind::Html;
    LineEnd style = LineEnd::CrLf;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            style = (i + 1 < text.size() && text.at(i + 1) == u'\n') ? LineEnd::CrLf : LineEnd::Cr;
            break;
        }
        if (c == u'\n' && lfEnds) {
            style = LineEnd::Lf;
            break;
        }
    }
    decoded.format.lineEnd = style;
    qsizetype end = 0;
    if (text.endsWith(QLatin1String("\r\n")))
        end = 2;
    else if (text.endsWith(u'\r') || (lfEnds && text.endsWith(u'\n')))
        end = 1;
    decoded.format.endedWithLineEnd = end > 0;
    const QString last = text.right(end);
    text.chop(end);
    return last;
}

} // namespace

// Always UTF-8, whatever the file's format; the settings fields are measured and written with it.
QByteArray encodeText(QStringView text) {
    return text.toUtf8();
}


// The decoded text is thrown away; only the decoder's error flag is the answer.
bool isValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder = utf8Decoder();
    const QString ignored = decoder.decode(bytes);
    return !decoder.hasError();
}

// The fallback reads every byte, so this never fails.
QString decodeText(const QByteArray& bytes) {
    QStringDecoder decoder = utf8Decoder();
    QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        return text;
    return decodeWindows1252(bytes);
}

// The tag is searched in a lowered copy of the first kCharsetScan bytes, but the name is cut from
// the original bytes at the same offsets, so it keeps the case the page wrote. For
// content="text/html; charset=ISO-8859-2" the scan skips "=", stops at the closing quote and gives
// "ISO-8859-2". A "charset" that lies past this tag's '>' sends the search on to the next "<meta";
// a tag with no '>' runs to the end of the scanned head.
QByteArray declaredCharset(const QByteArray& bytes) {
    QByteArray head = bytes.left(kCharsetScan);
    for (char& c : head)
        c = asciiLower(c);
    for (qsizetype meta = head.indexOf("<meta"); meta >= 0;
         meta = head.indexOf("<meta", meta + 5)) {
        qsizetype tagEnd = head.indexOf('>', meta);
        if (tagEnd < 0)
            tagEnd = head.size();
        // charset= names it in both forms: <meta charset="x"> and content="text/html; charset=x".
        qsizetype at = head.indexOf("charset", meta);
        if (at < 0 || at > tagEnd)
            continue;
        at += 7;
        while (at < tagEnd && isBlank(head[at]))
            ++at;
        if (at >= tagEnd || head[at] != '=')
            continue;
        ++at;
        while (at < tagEnd && (isBlank(head[at]) || head[at] == '"' || head[at] == '\''))
            ++at;
        qsizetype end = at;
        while (end < tagEnd && !isBlank(head[end]) && head[end] != '"' && head[end] != '\'' &&
               head[end] != ';' && head[end] != '/')
            ++end;
        if (end > at)
            return bytes.mid(at, end - at);
    }
    return {};
}

// Tried in order: UTF-8 with its mark, UTF-16 with its mark, plain UTF-8, then, for HTML, the
// declared charset, and last Windows-1252, which always succeeds. A marked file that fails its
// decoding falls through to the plain tries with its mark bytes included.
DecodedText decodeFile(const QByteArray& bytes, TextFileKind kind) {
    DecodedText decoded;
    TextFormat& format = decoded.format;
    const QByteArrayView view(bytes);
    bool done = false;
    if (view.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder decoder = utf8Decoder();
        decoded.text = decoder.decode(view.sliced(3));
        if (!decoder.hasError()) {
            format.encoding = FileEncoding::Utf8Bom;
            done = true;
        }
    } else if (view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF")) {
        const bool le = view.startsWith("\xFF\xFE");
        if (auto text = decodeUtf16(view.sliced(2),
                                    le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE)) {
            decoded.text = std::move(*text);
            format.encoding = le ? FileEncoding::Utf16LE : FileEncoding::Utf16BE;
            done = true;
        }
    }
    if (!done) {
        QStringDecoder decoder = utf8Decoder();
        decoded.text = decoder.decode(bytes);
        done = !decoder.hasError();
        format.encoding = FileEncoding::Utf8;
    }
    // Windows-1252 labels are skipped because the last step reads them anyway; Unicode labels are
    // skipped because those encodings were tried already.
    if (!done && kind == TextFileKind::Html) {
        const QByteArray charset = declaredCharset(bytes);
        const QByteArray lower = charset.toLower();
        if (!charset.isEmpty() && !isWindows1252Label(lower) && !isUnicodeLabel(lower)) {
            if (auto text = decodeNamed(bytes, charset)) {
                decoded.text = std::move(*text);
                format.encoding = FileEncoding::Named;
                format.charset = charset;
                done = true;
            }
        }
    }
    if (!done) {
        decoded.text = decodeWindows1252(bytes);
        format.encoding = FileEncoding::Windows1252;
    }
    // The final line end is needed below to rebuild the file's exact bytes.
    const QString lastLineEnd = takeLineEnds(decoded, kind);
    if (format.encoding == FileEncoding::Named) {
        // Save writes the text and its line end in one piece; a charset that keeps a state
        // between characters must give the same bytes that way too.
        TextEncoder encoder(format);
        // If text plus final line end does not encode back to the file's bytes, the file is read
        // again as Windows-1252. The format is reset so no charset or old line-end flag lingers,
        // and the line ends are taken again.
        if (encoder.encode(QString(decoded.text + lastLineEnd)) != bytes || encoder.hasError()) {
            decoded.text = decodeWindows1252(bytes);
            decoded.format = TextFormat{};
            decoded.format.encoding = FileEncoding::Windows1252;
            takeLineEnds(decoded, kind);
        }
    }
    return decoded;
}

// CrLf, and any value not listed, both give "\r\n".
QLatin1String lineEndText(LineEnd lineEnd) {
    switch (lineEnd) {
    case LineEnd::Lf:
        return QLatin1String("\n");
    case LineEnd::Cr:
        return QLatin1String("\r");
    case LineEnd::CrLf:
        break;
    }
    return QLatin1String("\r\n");
}

// A named charset is shown upper-cased as the page spelled it.
QString encodingName(const TextFormat& format) {
    switch (format.encoding) {
    case FileEncoding::Utf8:
    case FileEncoding::Utf8Bom:
        return QStringLiteral("UTF-8");
    case FileEncoding::Utf16LE:
    case FileEncoding::Utf16BE:
        return QStringLiteral("UTF-16");
    case FileEncoding::Windows1252:
        return QStringLiteral("Windows-1252");
    case FileEncoding::Named:
        break;
    }
    return QString::fromLatin1(format.charset).toUpper();
}

// UTF-8 without a mark, Windows-1252 and named charsets get no mark at all.
QByteArray byteOrderMark(const TextFormat& format) {
    switch (format.encoding) {
    case FileEncoding::Utf8Bom:
        return QByteArrayLiteral("\xEF\xBB\xBF");
    case FileEncoding::Utf16LE:
        return QByteArrayLiteral("\xFF\xFE");
    case FileEncoding::Utf16BE:
        return QByteArrayLiteral("\xFE\xFF");
    default:
        return {};
    }
}

namespace {

// The default encoder is invalid, but TextEncoder::encode handles UTF-8 and Windows-1252 without
// it.
QStringEncoder encoderFor(const TextFormat& format) {
    switch (format.encoding) {
    case FileEncoding::Utf16LE:
        return QStringEncoder(QStringConverter::Utf16LE);
    case FileEncoding::Utf16BE:
        return QStringEncoder(QStringConverter::Utf16BE);
    case FileEncoding::Named:
        return QStringEncoder(format.charset.constData());
    default:
        return QStringEncoder(); // UTF-8 and Windows-1252 are encoded here
    }
}

} // namespace

// An unknown charset name sets the error at once, before any piece is encoded.
TextEncoder::TextEncoder(const TextFormat& format)
    : encoding_(format.encoding), encoder_(encoderFor(format)) {
    if (encoding_ == FileEncoding::Named && !encoder_.isValid())
        error_ = true;
}

// error_ never clears once set, so the caller checks hasError after the last piece. UTF-16 and
// named pieces share encoder_, which keeps its state from one piece to the next. A Windows-1252
// piece that fails gives no bytes.
QByteArray TextEncoder::encode(QStringView piece) {
    switch (encoding_) {
    case FileEncoding::Utf8:
    case FileEncoding::Utf8Bom:
        return piece.toUtf8();
    case FileEncoding::Windows1252:
        if (auto bytes = encodeWindows1252(piece))
            return *bytes;
        error_ = true;
        return {};
    default:
        break;
    }
    if (!encoder_.isValid()) {
        error_ = true;
        return {};
    }
    QByteArray bytes = encoder_.encode(piece);
    error_ = error_ || encoder_.hasError();
    return bytes;
}

// The mark is put in front after the body has passed its checks, so a failed encoding yields
// nothing at all.
std::optional<QByteArray> encodeFile(QStringView text, const TextFormat& format) {
    TextEncoder encoder(format);
    const QByteArray body = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    if (format.encoding == FileEncoding::Named) {
        // A converter may write a stand-in without an error for a character it lacks.
        QStringDecoder decoder(format.charset.constData());
        const QString back = decoder.decode(body);
        if (back != text || decoder.hasError())
            return std::nullopt;
    }
    return byteOrderMark(format) + body;
}

// For Windows-1252, ASCII and U+00A0 to U+00FF always pass, and so does U+2029, the paragraph
// separator. Any other character must be accepted by cp1252HighByte, which decides U+0080 to
// U+009F as well.
bool canEncode(QStringView text, const TextFormat& format) {
    switch (format.encoding) {
    case FileEncoding::Utf8:
    case FileEncoding::Utf8Bom:
    case FileEncoding::Utf16LE:
    case FileEncoding::Utf16BE:
        return true;
    case FileEncoding::Windows1252:
        for (const QChar qc : text) {
            const char16_t c = qc.unicode();
            if (c >= 0x80 && (c < 0xA0 || c > 0xFF) && c != QChar::ParagraphSeparator &&
                !cp1252HighByte(c))
                return false;
        }
        return true;
    case FileEncoding::Named:
        break;
    }
    // A converter may write a stand-in without an error for a character it lacks (or a
    // similar-looking one), so the bytes must read back as the text.
    QString lines = text.toString();
    // The charset is tested on line breaks instead of U+2029, which it may not have.
    lines.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QStringEncoder encoder(format.charset.constData());
    if (!encoder.isValid())
        return false;
    const QByteArray bytes = encoder.encode(lines);
    if (encoder.hasError())
        return false;
    QStringDecoder decoder(format.charset.constData());
    const QString back = decoder.decode(bytes);
    return back == lines && !decoder.hasError();
}

// The cut never splits a character, so the result may be up to three bytes short of maxBytes. For
// "aé" with maxBytes 2, the bytes 61 C3 A9 exceed 2; bytes[2] is a continuation byte, so cut drops
// to 1 and the result is "a". bytes[cut] is in range because size > maxBytes.
QByteArray encodeTextLimited(const QString& text, int maxBytes) {
    if (maxBytes <= 0)
        return {};
    QByteArray bytes = encodeText(text);
    if (bytes.size() <= maxBytes)
        return bytes;
    int cut = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return bytes;
}

} // namespace pw
