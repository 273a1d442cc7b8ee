// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/text_encoding.h"

#include <QSet>
#include <QTest>

using namespace pw;

namespace {

// Builds a QString holding exactly the given UTF-16 code units, one QChar each, in order. An empty
// list gives an empty string. The rows use it for the code points U+0081, U+008D, U+008F, U+0090
// and U+009D, which the decoder is expected to pass through unchanged.
QString chars(std::initializer_list<char16_t> codes) {
    QString s;
    for (const char16_t c : codes)
        s += QChar(c);
    return s;
}

} // namespace

// Data-driven QtTest cases for the text encoding functions. Each _data slot fills a table of rows,
// and QtTest then runs the matching slot once per row. That slot reads each column back with
// QFETCH, using the name given to addColumn.
class TestTextEncoding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decode_data();
    void decode();
    void everyByteReadsAsItsOwnCharacter();
    void roundTripIsByteExact_data();
    void roundTripIsByteExact();
    void asciiIsOneBytePerCharacter();
    void limitedEncodingKeepsCharactersWhole_data();
    void limitedEncodingKeepsCharactersWhole();
    void decodeFileChoosesTheStorage_data();
    void decodeFileChoosesTheStorage();
    void declaredCharset_data();
    void declaredCharset();
    void encodingHoldsTheText_data();
    void encodingHoldsTheText();
};

// Each row gives the input bytes, the verdict isValidUtf8 must return, and the text decodeText
// must produce.
void TestTextEncoding::decode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QString>("text");

    // Valid UTF-8 is read as UTF-8.
    QTest::newRow("empty") << QByteArray() << true << QString();
    QTest::newRow("ascii with CR LF and TAB")
        << QByteArray("<P>\tHi</P>\r\n") << true << QStringLiteral("<P>\tHi</P>\r\n");
    QTest::newRow("two-byte character")
        << QByteArray("caf\xC3\xA9") << true << QStringLiteral(u"caf\u00E9");
    QTest::newRow("three-byte character")
        << QByteArray("\xE2\x82\xAC 5") << true << QStringLiteral(u"\u20AC 5");
    QTest::newRow("four-byte character")
        << QByteArray("\xF0\x9F\x98\x80") << true << QStringLiteral(u"\U0001F600");
    // decodeText keeps the mark in the text as U+FEFF. The later Utf8Bom row shows that
    // decodeFile, in contrast, removes it.
    QTest::newRow("byte-order mark kept")
        << QByteArray("\xEF\xBB\xBFok") << true << QStringLiteral(u"\uFEFFok");

    // Anything else is Windows-1252: every byte one character.
    QTest::newRow("latin letter") << QByteArray("caf\xE9") << false << QStringLiteral(u"caf\u00E9");
    QTest::newRow("euro sign") << QByteArray("\x80") << false << QStringLiteral(u"\u20AC");
    QTest::newRow("curly quotes") << QByteArray("\x93Hi\x94") << false
                                  << QStringLiteral(u"\u201CHi\u201D");
    QTest::newRow("dashes, ellipsis, trade mark")
        << QByteArray("\x96\x97\x85\x99") << false << QStringLiteral(u"\u2013\u2014\u2026\u2122");
    QTest::newRow("five undefined bytes") << QByteArray("\x81\x8D\x8F\x90\x9D") << false
                                          << chars({0x0081, 0x008D, 0x008F, 0x0090, 0x009D});
    // One bad byte anywhere makes the whole buffer Windows-1252. So the earlier valid pair C3 A9
    // becomes the two characters U+00C3 U+00A9, not U+00E9.
    QTest::newRow("valid UTF-8 spoiled by one byte")
        << QByteArray("\xC3\xA9 \xE9") << false << QStringLiteral(u"\u00C3\u00A9 \u00E9");
    // Overlong forms, encoded surrogates and values above U+10FFFF all fail isValidUtf8 even
    // though their bit patterns parse. Each byte then maps on its own, as when 0x80 gives U+20AC
    // in the surrogate row.
    QTest::newRow("overlong encoding")
        << QByteArray("\xC0\xAF") << false << QStringLiteral(u"\u00C0\u00AF");
    QTest::newRow("encoded surrogate")
        << QByteArray("\xED\xA0\x80") << false << QStringLiteral(u"\u00ED\u00A0\u20AC");
    QTest::newRow("beyond U+10FFFF")
        << QByteArray("\xF4\x90\x80\x80") << false << QStringLiteral(u"\u00F4\u0090\u20AC\u20AC");
    // A sequence cut off at the end is invalid too. The bytes 'a' E2 82 give three characters:
    // 'a', U+00E2 and U+201A.
    QTest::newRow("sequence cut at the end")
        << QByteArray("a\xE2\x82") << false << QStringLiteral(u"a\u00E2\u201A");
    QTest::newRow("lone continuation byte")
        << QByteArray("a\xA9") << false << QStringLiteral(u"a\u00A9");
}

// Checks the validity verdict and decodeText together. For the rows that are not UTF-8, it also
// requires decodeWindows1252 to give the same text, so on these rows decodeText's fallback matches
// that decoder exactly.
void TestTextEncoding::decode() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    QFETCH(QString, text);

    QCOMPARE(isValidUtf8(bytes), utf8);
    QCOMPARE(decodeText(bytes), text);
    if (!utf8)
        QCOMPARE(decodeWindows1252(bytes), text);
}

// Runs each of the 256 one-byte buffers through decodeText. Each must give one character that is
// not U+FFFD, and all 256 characters must differ.
void TestTextEncoding::everyByteReadsAsItsOwnCharacter() {
    // A byte on its own is invalid UTF-8 from 0x80 up, so each one shows the code page: no
    // byte may be refused, replaced or mistaken for another.
    QSet<QChar> seen;
    for (int b = 0; b < 256; ++b) {
        const QString text = decodeText(QByteArray(1, char(b)));
        QCOMPARE(text.size(), 1);
        QVERIFY2(text.at(0) != QChar::ReplacementCharacter, qPrintable(QString::number(b, 16)));
        // Bytes below 0x80 and from 0xA0 up must map to the code point of the same value. The 0x80
        // to 0x9F range only has to stay distinct, since the code page puts other characters
        // there; for example, 0x80 gives U+20AC.
        if (b < 0x80 || b >= 0xA0)
            QCOMPARE(text.at(0).unicode(), char16_t(b));
        seen.insert(text.at(0));
    }
    // A set size of 256 proves no two bytes share a character, so the mapping can be reversed byte
    // for byte.
    QCOMPARE(seen.size(), 256);
}

// Every row here is valid UTF-8, so decoding and then encoding must return the identical bytes.
void TestTextEncoding::roundTripIsByteExact_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("<HTML>\r\n</HTML>")
                           << QStringLiteral("<HTML>\r\n</HTML>");
    QTest::newRow("accents and euro")
        << QByteArray("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC") << QStringLiteral(u"\u00E9t\u00E9 \u20AC");
    QTest::newRow("outside the BMP")
        << QByteArray("x\xF0\x9F\x98\x80y") << QStringLiteral(u"x\U0001F600y");
    // A leading mark survives decoding as U+FEFF, and encodeText writes it back as EF BB BF.
    // Nothing is added or dropped.
    QTest::newRow("leading byte-order mark")
        << QByteArray("\xEF\xBB\xBF<HTML>") << QStringLiteral(u"\uFEFF<HTML>");
    QTest::newRow("byte-order mark alone")
        << QByteArray("\xEF\xBB\xBF") << QStringLiteral(u"\uFEFF");
}

// decodeText followed by encodeText must be the identity on these rows. encodeText must add no
// mark of its own, or the ascii row would gain three bytes.
void TestTextEncoding::roundTripIsByteExact() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeText(bytes), text);
    QCOMPARE(encodeText(text), bytes);
}

// Code points 1 through 127 must each encode to the byte of the same value, one byte per
// character. The loop starts at 1, so NUL is not part of the check.
void TestTextEncoding::asciiIsOneBytePerCharacter() {
    QString text;
    QByteArray expected;
    for (int c = 1; c < 128; ++c) {
        text += QChar(c);
        expected += char(c);
    }
    const QByteArray bytes = encodeText(text);
    QCOMPARE(bytes.size(), text.size());
    QCOMPARE(bytes, expected); // also: no byte-order mark in front
}

// encodeTextLimited must return the longest prefix of whole characters whose UTF-8 fits in
// maxBytes. For example, with "a" and U+20AC at a limit of 3, 'a' takes 1 byte and U+20AC needs 3
// more, making 4 > 3, so only "a" is returned.
void TestTextEncoding::limitedEncodingKeepsCharactersWhole_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ascii within") << QStringLiteral("abc") << 3 << QByteArray("abc");
    QTest::newRow("ascii cut") << QStringLiteral("abcd") << 3 << QByteArray("abc");
    QTest::newRow("2-byte at the boundary, cut")
        << QStringLiteral(u"a\u00E9") << 2 << QByteArray("a");
    QTest::newRow("2-byte at the boundary, fits")
        << QStringLiteral(u"a\u00E9") << 3 << QByteArray("a\xC3\xA9");
    QTest::newRow("3-byte, one byte room") << QStringLiteral(u"a\u20AC") << 2 << QByteArray("a");
    QTest::newRow("3-byte, two bytes room") << QStringLiteral(u"a\u20AC") << 3 << QByteArray("a");
    QTest::newRow("3-byte, fits") << QStringLiteral(u"a\u20ACb") << 4
                                  << QByteArray("a\xE2\x82\xAC");
    // U+1F600 is a surrogate pair in the QString and four bytes in UTF-8. With 4 bytes of room, 1
    // + 4 = 5 does not fit, so the pair is dropped whole and never split into its halves.
    QTest::newRow("4-byte, three bytes room")
        << QStringLiteral(u"a\U0001F600") << 4 << QByteArray("a");
    QTest::newRow("4-byte, one byte room")
        << QStringLiteral(u"a\U0001F600") << 2 << QByteArray("a");
    QTest::newRow("4-byte, fits") << QStringLiteral(u"a\U0001F600b") << 5
                                  << QByteArray("a\xF0\x9F\x98\x80");
    // A first character wider than the limit, a zero limit and a negative limit all give an empty
    // array, not an error.
    QTest::newRow("first character too wide") << QStringLiteral(u"\u00E9") << 1 << QByteArray();
    QTest::newRow("no room") << QStringLiteral("abc") << 0 << QByteArray();
    QTest::newRow("negative room") << QStringLiteral("abc") << -1 << QByteArray();
}

// Besides the exact bytes, the result must be valid UTF-8 and must decode to a prefix of the
// input. This proves no cut leaves half a sequence behind.
void TestTextEncoding::limitedEncodingKeepsCharactersWhole() {
    QFETCH(QString, text);
    QFETCH(int, maxBytes);
    QFETCH(QByteArray, bytes);

    const QByteArray result = encodeTextLimited(text, maxBytes);
    QCOMPARE(result, bytes);
    QVERIFY(isValidUtf8(result));
    QVERIFY(text.startsWith(decodeText(result)));
}

// Declaring these enums as metatypes lets QTest store them in table columns and lets QFETCH read
// them back.
Q_DECLARE_METATYPE(pw::FileEncoding)
Q_DECLARE_METATYPE(pw::LineEnd)
Q_DECLARE_METATYPE(pw::TextFileKind)

void TestTextEncoding::decodeFileChoosesTheStorage_data() {
    // Each row gives the file bytes and file kind, the expected TextFormat fields, and the text.
    // The fields are encoding, charset, line-end style and whether the file ended with a line end.
    // The expected text has that one final line end removed.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextFileKind>("kind");
    QTest::addColumn<FileEncoding>("encoding");
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<LineEnd>("lineEnd");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<QString>("text");
    const auto html = TextFileKind::Html;
    const auto details = TextFileKind::PageDetails;

    // An empty file reports UTF-8 and CR LF. CR LF is also what every row without any line end
    // reports.
    QTest::newRow("empty: UTF-8, CR LF, no line end")
        << QByteArray() << html << FileEncoding::Utf8 << QByteArray() << LineEnd::CrLf << false
        << QString();
    QTest::newRow("only a line end") << QByteArray("\r\n") << html << FileEncoding::Utf8
                                     << QByteArray() << LineEnd::CrLf << true << QString();
    // Only the last line end is stripped. "a\r\n\r\n" keeps "a\r\n", so encodeFile adding one CR
    // LF back restores both.
    QTest::newRow("one final line end taken off, not two")
        << QByteArray("a\r\n\r\n") << html << FileEncoding::Utf8 << QByteArray()
        << LineEnd::CrLf << true << QStringLiteral("a\r\n");
    QTest::newRow("LF file") << QByteArray("a\nb\n") << html << FileEncoding::Utf8
                             << QByteArray() << LineEnd::Lf << true << QStringLiteral("a\nb");
    QTest::newRow("CR file, no final line end")
        << QByteArray("a\rb") << html << FileEncoding::Utf8 << QByteArray() << LineEnd::Cr
        << false << QStringLiteral("a\rb");
    // The first line end found sets lineEnd. Line ends of other styles stay in the text untouched.
    QTest::newRow("mixed: the first line end decides")
        << QByteArray("a\nb\r\nc\n") << html << FileEncoding::Utf8 << QByteArray()
        << LineEnd::Lf << true << QStringLiteral("a\nb\r\nc");
    // For PageDetails files only CR and CR LF count as line ends. The first one found is the CR,
    // so lineEnd is Cr. The trailing LF is ordinary text, so ended is false and nothing is
    // stripped.
    QTest::newRow("page details: a lone LF is no line end")
        << QByteArray("a\nb\rc\n") << details << FileEncoding::Utf8 << QByteArray()
        << LineEnd::Cr << false << QStringLiteral("a\nb\rc\n");
    // The mark is recorded as Utf8Bom and removed from the text, and encodeFile writes it again.
    QTest::newRow("UTF-8 byte-order mark off the text")
        << QByteArray("\xEF\xBB\xBF\xC3\xA9\r\n") << html << FileEncoding::Utf8Bom
        << QByteArray() << LineEnd::CrLf << true << QStringLiteral(u"\u00E9");
    // A mark alone does not make a file UTF-8. If the rest is invalid, the whole file, mark
    // included, is read byte by byte as Windows-1252.
    QTest::newRow("mark, then bytes that are not UTF-8: all Windows-1252")
        << QByteArray("\xEF\xBB\xBF\xE9") << html << FileEncoding::Windows1252 << QByteArray()
        << LineEnd::CrLf << false << QStringLiteral(u"\u00EF\u00BB\u00BF\u00E9");
    // These arrays are built with explicit lengths because the data holds NUL bytes. The FF FE or
    // FE FF mark is removed, and line ends are found in the decoded text.
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFEh\0\xE9\0\n\0", 8) << html
                               << FileEncoding::Utf16LE << QByteArray() << LineEnd::Lf << true
                               << QStringLiteral(u"h\u00E9");
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\x65\xE5\0\r", 6) << details
                               << FileEncoding::Utf16BE << QByteArray() << LineEnd::Cr << true
                               << QStringLiteral(u"\u65E5");
    // UTF-16 is chosen only when the bytes after the mark form complete, valid units. An odd
    // length or an unpaired surrogate falls back to Windows-1252 over every byte, the mark
    // included.
    QTest::newRow("UTF-16 of an odd length: Windows-1252")
        << QByteArray("\xFF\xFEh\0i", 5) << html << FileEncoding::Windows1252 << QByteArray()
        << LineEnd::CrLf << false << QStringLiteral(u"\u00FF\u00FEh") + QChar(0) + u'i';
    QTest::newRow("UTF-16 with an unpaired surrogate: Windows-1252")
        << QByteArray("\xFF\xFE\x00\xD8h\0", 6) << html << FileEncoding::Windows1252
        << QByteArray() << LineEnd::CrLf << false
        << QStringLiteral(u"\u00FF\u00FE") + QChar(0) + QStringLiteral(u"\u00D8h") + QChar(0);
    QTest::newRow("one stray byte: Windows-1252, the UTF-8 letters kept as bytes")
        << QByteArray("\xC3\xA9 \xE9") << html << FileEncoding::Windows1252 << QByteArray()
        << LineEnd::CrLf << false << QStringLiteral(u"\u00C3\u00A9 \u00E9");
    QTest::newRow("undefined Windows-1252 bytes")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << html << FileEncoding::Windows1252
        << QByteArray() << LineEnd::CrLf << false
        << chars({0x0081, 0x008D, 0x008F, 0x0090, 0x009D});
    // For Html files, a charset declared in a META tag selects FileEncoding::Named. The name is
    // kept as written, and the bytes are decoded with that charset.
    QTest::newRow("META names ISO-8859-2")
        << QByteArray("<meta charset=\"ISO-8859-2\">\xB3\n") << html << FileEncoding::Named
        << QByteArray("ISO-8859-2") << LineEnd::Lf << true
        << QStringLiteral(u"<meta charset=\"ISO-8859-2\">\u0142");
    QTest::newRow("http-equiv names koi8-r")
        << QByteArray("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=koi8-r\">"
                      "\xF0")
        << html << FileEncoding::Named << QByteArray("koi8-r") << LineEnd::CrLf << false
        << QStringLiteral(u"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                          u"charset=koi8-r\">\u041F");
    // PageDetails files skip the META lookup altogether.
    QTest::newRow("META ignored in a page details file")
        << QByteArray("<meta charset=\"ISO-8859-2\">\xB3") << details
        << FileEncoding::Windows1252 << QByteArray() << LineEnd::CrLf << false
        << QStringLiteral(u"<meta charset=\"ISO-8859-2\">\u00B3");
    // A declared Latin-1 is read as Windows-1252 with an empty charset, so 0x80 becomes U+20AC.
    QTest::newRow("META names Latin-1: Windows-1252, as browsers read it")
        << QByteArray("<meta charset=iso-8859-1>\x80") << html << FileEncoding::Windows1252
        << QByteArray() << LineEnd::CrLf << false
        << QStringLiteral(u"<meta charset=iso-8859-1>\u20AC");
    // A declaration never outranks the bytes. A UTF-8 claim over an invalid byte, an unknown name,
    // and a charset that cannot read the bytes all fall back to Windows-1252 with an empty
    // charset.
    QTest::newRow("META names UTF-8 over bytes that are not: Windows-1252")
        << QByteArray("<meta charset=utf-8>\xE9") << html << FileEncoding::Windows1252
        << QByteArray() << LineEnd::CrLf << false
        << QStringLiteral(u"<meta charset=utf-8>\u00E9");
    QTest::newRow("META names a charset Qt does not know")
        << QByteArray("<meta charset=x-nothing>\xE9") << html << FileEncoding::Windows1252
        << QByteArray() << LineEnd::CrLf << false
        << QStringLiteral(u"<meta charset=x-nothing>\u00E9");
    QTest::newRow("META charset that cannot read the bytes: Windows-1252")
        << QByteArray("<meta charset=Shift_JIS>\x81\n") << html << FileEncoding::Windows1252
        << QByteArray() << LineEnd::Lf << true
        << QStringLiteral(u"<meta charset=Shift_JIS>\u0081");
}

// After checking each field, the test re-encodes the expected text with the decoded format. It
// appends the line end only when the file had one, then requires the exact input bytes back. This
// covers every fallback row as well as the mark and UTF-16 rows.
void TestTextEncoding::decodeFileChoosesTheStorage() {
    QFETCH(QByteArray, bytes);
    QFETCH(TextFileKind, kind);
    QFETCH(FileEncoding, encoding);
    QFETCH(QByteArray, charset);
    QFETCH(LineEnd, lineEnd);
    QFETCH(bool, ended);
    QFETCH(QString, text);

    const DecodedText decoded = decodeFile(bytes, kind);
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.format.encoding, encoding);
    QCOMPARE(decoded.format.charset, charset);
    QCOMPARE(decoded.format.lineEnd, lineEnd);
    QCOMPARE(decoded.format.endedWithLineEnd, ended);
    // Every choice writes the same bytes back: the text, then the line end it ended with.
    const std::optional<QByteArray> again = encodeFile(
        text + (ended ? QString(lineEndText(lineEnd)) : QString()), decoded.format);
    // encodeFile returns no value when the format cannot hold the text. Every row here must
    // succeed.
    QVERIFY(again);
    QCOMPARE(*again, bytes);
}

// Only a META tag's charset attribute, or a charset= inside its content, counts. The name comes
// back without quotes or blanks, and the first META that names one wins.
void TestTextEncoding::declaredCharset_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("charset");
    QTest::newRow("none") << QByteArray("<html><head><title>x</title>") << QByteArray();
    QTest::newRow("meta charset, quoted") << QByteArray("<meta charset=\"windows-1250\">")
                                          << QByteArray("windows-1250");
    QTest::newRow("meta charset, unquoted, closed by a slash")
        << QByteArray("<META CHARSET=koi8-r/>") << QByteArray("koi8-r");
    QTest::newRow("blanks around the equals sign")
        << QByteArray("<meta charset = 'big5' >") << QByteArray("big5");
    QTest::newRow("http-equiv content")
        << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; "
                      "charset=ISO-8859-15\">")
        << QByteArray("ISO-8859-15");
    QTest::newRow("charset outside a META is not the page's")
        << QByteArray("<p>charset=big5</p><meta name=x>") << QByteArray();
    QTest::newRow("the first META that names one")
        << QByteArray("<meta name=a><meta charset=euc-kr><meta charset=big5>")
        << QByteArray("euc-kr");
    // Only the first 4096 bytes are searched, so a tag starting at byte 4096 is not found.
    QTest::newRow("beyond the first 4096 bytes is not looked at")
        << QByteArray(4096, ' ') + "<meta charset=big5>" << QByteArray();
}

// The free function is called with its namespace. Inside the class, the unqualified name would
// find this slot, which has the same name.
void TestTextEncoding::declaredCharset() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, charset);
    QCOMPARE(pw::declaredCharset(bytes), charset);
}

// Each row gives canEncode's verdict and, when the text fits, the exact bytes encodeFile writes.
// The mark is included for Utf8Bom and Utf16BE.
void TestTextEncoding::encodingHoldsTheText_data() {
    QTest::addColumn<FileEncoding>("encoding");
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("holds");
    QTest::addColumn<QByteArray>("bytes"); // encodeFile's, when it holds
    const QString japanese = QStringLiteral(u"\u65E5\u672C");

    QTest::newRow("UTF-8 holds everything")
        << FileEncoding::Utf8 << QByteArray() << japanese << true << QByteArray("\xE6\x97\xA5\xE6\x9C\xAC");
    QTest::newRow("UTF-8 with its mark")
        << FileEncoding::Utf8Bom << QByteArray() << QStringLiteral("a") << true
        << QByteArray("\xEF\xBB\xBF" "a");
    QTest::newRow("UTF-16 BE with its mark") << FileEncoding::Utf16BE << QByteArray() << japanese
                                            << true << QByteArray("\xFE\xFF\x65\xE5\x67\x2C");
    // The undefined bytes map back from U+0081 and U+009D to 0x81 and 0x9D, matching the decoder's
    // one-byte-per-character reading.
    QTest::newRow("Windows-1252: accents, euro, the undefined five")
        << FileEncoding::Windows1252 << QByteArray()
        << QStringLiteral(u"\u00E9\u20AC\u0081\u009D\u00FF") << true
        << QByteArray("\xE9\x80\x81\x9D\xFF");
    QTest::newRow("Windows-1252 cannot hold Japanese")
        << FileEncoding::Windows1252 << QByteArray() << QStringLiteral(u"a\u65E5") << false
        << QByteArray();
    // U+0080 is refused because byte 0x80 already stands for U+20AC. Writing it would give a byte
    // that reads back as a different character.
    QTest::newRow("Windows-1252 cannot hold the C1 controls it defines otherwise")
        << FileEncoding::Windows1252 << QByteArray() << QStringLiteral(u"\u0080") << false
        << QByteArray();
    QTest::newRow("ISO-8859-2 holds its letters")
        << FileEncoding::Named << QByteArray("ISO-8859-2") << QStringLiteral(u"\u0142") << true
        << QByteArray("\xB3");
    QTest::newRow("ISO-8859-2 cannot hold Japanese")
        << FileEncoding::Named << QByteArray("ISO-8859-2") << japanese << false << QByteArray();
    // A named charset is checked against its own characters, so U+20AC fails for ISO-8859-2 even
    // though Windows-1252 holds it.
    QTest::newRow("ISO-8859-2 cannot hold a letter of Windows-1252 only")
        << FileEncoding::Named << QByteArray("ISO-8859-2") << QStringLiteral(u"\u20AC") << false
        << QByteArray();
}

// Only encoding and charset are set on a default TextFormat. canEncode and encodeFile must agree,
// with encodeFile giving no value exactly when canEncode is false.
void TestTextEncoding::encodingHoldsTheText() {
    QFETCH(FileEncoding, encoding);
    QFETCH(QByteArray, charset);
    QFETCH(QString, text);
    QFETCH(bool, holds);
    QFETCH(QByteArray, bytes);
    TextFormat format;
    format.encoding = encoding;
    format.charset = charset;
    QCOMPARE(canEncode(text, format), holds);
    // The editor's line break is the file's line end, which every encoding holds.
    QCOMPARE(canEncode(text + QChar::ParagraphSeparator, format), holds);
    const std::optional<QByteArray> encoded = encodeFile(text, format);
    QCOMPARE(encoded.has_value(), holds);
    if (holds)
        QCOMPARE(*encoded, bytes);
}

// Runs the tests without a GUI application object. The moc include supplies the meta-object code
// that the Q_OBJECT class in this single file needs.
QTEST_GUILESS_MAIN(TestTextEncoding)
#include "test_text_encoding.moc"
