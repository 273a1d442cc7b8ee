#include "main/text_encoding.h"

#include <QSet>
#include <QTest>

using namespace pw;

namespace {

QString chars(std::initializer_list<char16_t> codes) {
    QString s;
    for (const char16_t c : codes)
        s += QChar(c);
    return s;
}

} // namespace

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
};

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
    QTest::newRow("valid UTF-8 spoiled by one byte")
        << QByteArray("\xC3\xA9 \xE9") << false << QStringLiteral(u"\u00C3\u00A9 \u00E9");
    QTest::newRow("overlong encoding")
        << QByteArray("\xC0\xAF") << false << QStringLiteral(u"\u00C0\u00AF");
    QTest::newRow("encoded surrogate")
        << QByteArray("\xED\xA0\x80") << false << QStringLiteral(u"\u00ED\u00A0\u20AC");
    QTest::newRow("beyond U+10FFFF")
        << QByteArray("\xF4\x90\x80\x80") << false << QStringLiteral(u"\u00F4\u0090\u20AC\u20AC");
    QTest::newRow("sequence cut at the end")
        << QByteArray("a\xE2\x82") << false << QStringLiteral(u"a\u00E2\u201A");
    QTest::newRow("lone continuation byte")
        << QByteArray("a\xA9") << false << QStringLiteral(u"a\u00A9");
}

void TestTextEncoding::decode() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    QFETCH(QString, text);

    QCOMPARE(isValidUtf8(bytes), utf8);
    QCOMPARE(decodeText(bytes), text);
    if (!utf8)
        QCOMPARE(decodeWindows1252(bytes), text);
}

void TestTextEncoding::everyByteReadsAsItsOwnCharacter() {
    // A byte on its own is invalid UTF-8 from 0x80 up, so each one shows the code page: no
    // byte may be refused, replaced or mistaken for another.
    QSet<QChar> seen;
    for (int b = 0; b < 256; ++b) {
        const QString text = decodeText(QByteArray(1, char(b)));
        QCOMPARE(text.size(), 1);
        QVERIFY2(text.at(0) != QChar::ReplacementCharacter, qPrintable(QString::number(b, 16)));
        if (b < 0x80 || b >= 0xA0)
            QCOMPARE(text.at(0).unicode(), char16_t(b));
        seen.insert(text.at(0));
    }
    QCOMPARE(seen.size(), 256);
}

void TestTextEncoding::roundTripIsByteExact_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("<HTML>\r\n</HTML>")
                           << QStringLiteral("<HTML>\r\n</HTML>");
    QTest::newRow("accents and euro")
        << QByteArray("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC") << QStringLiteral(u"\u00E9t\u00E9 \u20AC");
    QTest::newRow("outside the BMP")
        << QByteArray("x\xF0\x9F\x98\x80y") << QStringLiteral(u"x\U0001F600y");
    QTest::newRow("leading byte-order mark")
        << QByteArray("\xEF\xBB\xBF<HTML>") << QStringLiteral(u"\uFEFF<HTML>");
    QTest::newRow("byte-order mark alone")
        << QByteArray("\xEF\xBB\xBF") << QStringLiteral(u"\uFEFF");
}

void TestTextEncoding::roundTripIsByteExact() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeText(bytes), text);
    QCOMPARE(encodeText(text), bytes);
}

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
    QTest::newRow("4-byte, three bytes room")
        << QStringLiteral(u"a\U0001F600") << 4 << QByteArray("a");
    QTest::newRow("4-byte, one byte room")
        << QStringLiteral(u"a\U0001F600") << 2 << QByteArray("a");
    QTest::newRow("4-byte, fits") << QStringLiteral(u"a\U0001F600b") << 5
                                  << QByteArray("a\xF0\x9F\x98\x80");
    QTest::newRow("first character too wide") << QStringLiteral(u"\u00E9") << 1 << QByteArray();
    QTest::newRow("no room") << QStringLiteral("abc") << 0 << QByteArray();
    QTest::newRow("negative room") << QStringLiteral("abc") << -1 << QByteArray();
}

void TestTextEncoding::limitedEncodingKeepsCharactersWhole() {
    QFETCH(QString, text);
    QFETCH(int, maxBytes);
    QFETCH(QByteArray, bytes);

    const QByteArray result = encodeTextLimited(text, maxBytes);
    QCOMPARE(result, bytes);
    QVERIFY(isValidUtf8(result));
    QVERIFY(text.startsWith(decodeText(result)));
}

QTEST_GUILESS_MAIN(TestTextEncoding)
#include "test_text_encoding.moc"
