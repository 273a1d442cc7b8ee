// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/page_details/page_details_file.h"

#include <QTest>

using namespace pw;

Q_DECLARE_METATYPE(pw::PageDetails)

namespace {

// Fills every one of the kPageDetailsLineCount positions. QStringList::value gives an empty
// QString for an index past the end of the list, so a short list leaves the remaining positions
// empty. For example, one value fills the title and clears the rest.
PageDetails fieldsOf(const QStringList& values) {
    PageDetails fields;
    for (int i = 0; i < kPageDetailsLineCount; ++i)
        fields[i] = values.value(i);
    return fields;
}

// The worked example: "My Page", a text with inner quotes, no e-mail address.
PageDetails myPage() {
    // The second value holds inner double quotes, so every test built on this page also checks
    // that quotes inside a value pass through unescaped. The last field is a null QString.
    return fieldsOf({QStringLiteral("My Page"), QStringLiteral("Welcome to \"my\" page"),
                     QStringLiteral("big.jpg"), QStringLiteral("small.jpg"), QStringLiteral("Home"),
                     QStringLiteral("index.htm"), QStringLiteral("Write to me"), QString()});
}

// The exact encoding expected for myPage. writesExactBytes compares the encoder's output with it,
// and reads decodes it back to myPage, so both directions share one reference.
QByteArray myPageBytes() {
    return QByteArray::fromHex("22 4D 79 20 50 61 67 65 22 0D 0A"
                               "22 57 65 6C 63 6F 6D 65 20 74 6F 20 22 6D 79 22 20 70 61 67 65 "
                               "22 0D 0A"
                               "22 62 69 67 2E 6A 70 67 22 0D 0A"
                               "22 73 6D 61 6C 6C 2E 6A 70 67 22 0D 0A"
                               "22 48 6F 6D 65 22 0D 0A"
                               "22 69 6E 64 65 78 2E 68 74 6D 22 0D 0A"
                               "22 57 72 69 74 65 20 74 6F 20 6D 65 22 0D 0A"
                               "22 22 0D 0A");
}

// An empty field encodes as two quotes and CR LF, which is four bytes, so eight of them make the
// 32 bytes of the "empty page" row. mid(4 * n) drops the first n lines, so a row can put its own
// lines in front.
const QByteArray kEightEmpty = QByteArray("\"\"\r\n").repeated(8);

} // namespace

// A data-driven QtTest suite: each slot ending in _data fills a table, and QtTest runs the slot of
// the same name once per row with QFETCH reading that row.
class TestPageDetailsFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesExactBytes_data();
    void writesExactBytes();
    void roundTrips_data();
    void roundTrips();
    void reads_data();
    void reads();
    void readFailures_data();
    void readFailures();
    void refusesLineBreakInAField_data();
    void refusesLineBreakInAField();
};

// The third row shows the encoder only wraps each value in quotes. It neither doubles inner quotes
// nor trims blanks, so one quote becomes three quotes and two become four.
void TestPageDetailsFile::writesExactBytes_data() {
    QTest::addColumn<PageDetails>("fields");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("worked example, 99 bytes") << myPage() << myPageBytes();
    QTest::newRow("empty page, 32 bytes") << PageDetails{} << kEightEmpty;
    QTest::newRow("blanks kept, quotes not escaped")
        << fieldsOf({QStringLiteral(" a "), QStringLiteral("\""), QStringLiteral("\"\"")})
        << QByteArray("\" a \"\r\n\"\"\"\r\n\"\"\"\"\r\n") + QByteArray("\"\"\r\n").repeated(5);
    QTest::newRow("UTF-8") << fieldsOf({QStringLiteral("Caf\u00E9 \u20AC")})
                           << QByteArray("\"Caf\xC3\xA9 \xE2\x82\xAC\"\r\n") +
                                  QByteArray("\"\"\r\n").repeated(7);
}

void TestPageDetailsFile::writesExactBytes() {
    QFETCH(PageDetails, fields);
    QFETCH(QByteArray, bytes);
    // Result converts to bool for success, and QVERIFY stops the test before the dereference when
    // encoding failed.
    const Result<QByteArray> written = encodePageDetails(fields);
    QVERIFY(written);
    QCOMPARE(*written, bytes);
}

// The values sit at the edges of the quoting scheme. Some begin or end with a quote, which the
// reader must not strip twice. A lone LF must not end a line. One character lies outside the BMP
// and is a surrogate pair in QString. The 100000-character text checks that no length limit
// applies.
void TestPageDetailsFile::roundTrips_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("empty") << QString();
    QTest::newRow("begins and ends with quotes") << QStringLiteral("\"quoted\"");
    QTest::newRow("a single quote") << QStringLiteral("\"");
    QTest::newRow("two quotes") << QStringLiteral("\"\"");
    QTest::newRow("quote at one end") << QStringLiteral("\"half");
    QTest::newRow("blanks only") << QStringLiteral("   ");
    QTest::newRow("lone LF is an ordinary character") << QStringLiteral("one\ntwo");
    QTest::newRow("markup and tabs") << QStringLiteral("<b>&amp;\t</b>");
    QTest::newRow("non-ASCII, outside the BMP too") << QStringLiteral("\u00E9\u4E2D\U0001F600");
    QTest::newRow("long text") << QString(100000, QLatin1Char('x'));
}

void TestPageDetailsFile::roundTrips() {
    QFETCH(QString, value);
    // The value in every position, so no line is treated differently.
    for (int line = 0; line < kPageDetailsLineCount; ++line) {
        // Starting again from myPage for each position keeps the seven other fields non-empty, so
        // a value that spills into a neighbouring line shows up in the comparison.
        PageDetails fields = myPage();
        fields[line] = value;
        const Result<QByteArray> written = encodePageDetails(fields);
        QVERIFY(written);
        const Result<PageDetailsFile> read = decodePageDetails(*written);
        QVERIFY2(read, qPrintable(read.errorText()));
        QCOMPARE(read->fields, fields);
    }
}

void TestPageDetailsFile::reads_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<PageDetails>("fields");
    // Eight quoted values, the last one without a closing CR LF.
    const QByteArray lines18 =
        "\"1\"\r\n\"2\"\r\n\"3\"\r\n\"4\"\r\n\"5\"\r\n\"6\"\r\n\"7\"\r\n\"8\"";
    const PageDetails oneToEight = fieldsOf(
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
         QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")});

    QTest::newRow("worked example") << myPageBytes() << myPage();
    QTest::newRow("empty page") << kEightEmpty << PageDetails{};
    QTest::newRow("last line without CR LF") << lines18 << oneToEight;
    // Nothing past the eighth line is checked. A ninth value, an empty line, a lone quote and
    // unquoted text are all ignored here, though the same empty line or lone quote among the first
    // eight fails in readFailures.
    QTest::newRow("more than eight lines: the rest ignored")
        << lines18 + "\r\n\"9\"\r\n\r\n\"\r\ngarbage" << oneToEight;
    // The first line is é in UTF-8, mid(4) adds seven empty lines, and the ninth line holds a byte
    // that is not valid UTF-8. The first field must still come out as é, so only the first eight
    // lines decide how the text is decoded.
    QTest::newRow("ninth line not UTF-8 does not change the first eight")
        << QByteArray("\"\xC3\xA9\"\r\n") + kEightEmpty.mid(4 * 1) + "\"\xE9\"\r\n"
        << fieldsOf({QStringLiteral("\u00E9")});
    // A lone CR ends a line just as CR LF does, and the two may be mixed. A lone LF does not end a
    // line, as the next row and the LF-only failure show.
    QTest::newRow("lines ended by a lone CR")
        << QByteArray(lines18).replace("\r\n", "\r") + "\r" << oneToEight;
    QTest::newRow("CR and CR LF mixed")
        << QByteArray("\"1\"\r\"2\"\r\n\"3\"\r\"4\"\r\n\"5\"\r\"6\"\r\n\"7\"\r\"8\"\r\n")
        << oneToEight;
    QTest::newRow("lone LF inside a line")
        << QByteArray("\"a\nb\"\r\n") + kEightEmpty.mid(4) << fieldsOf({QStringLiteral("a\nb")});
    // Quotes are removed only when a line both begins and ends with one; otherwise the line is
    // taken whole. So "\"left" and "right\"" keep their single quote, and " x " keeps its blanks.
    QTest::newRow("no surrounding quotes: taken unchanged")
        << QByteArray("plain\r\n\"left\r\nright\"\r\n x \r\n") + kEightEmpty.mid(16)
        << fieldsOf({QStringLiteral("plain"), QStringLiteral("\"left"), QStringLiteral("right\""),
                     QStringLiteral(" x ")});
    // Bytes that are not valid UTF-8 are expected to be read as Windows-1252, as the row name
    // says. This covers the euro sign and curly quotes in the expected text.
    QTest::newRow("Windows-1252 bytes")
        << QByteArray("\"Caf\xE9 \x80 \x93q\x94\"\r\n") + kEightEmpty.mid(4)
        << fieldsOf({QStringLiteral("Caf\u00E9 \u20AC \u201Cq\u201D")});
    // The byte-order mark is dropped before the lines are split, so it never becomes part of the
    // title.
    QTest::newRow("UTF-8 byte-order mark skipped")
        << QByteArray("\xEF\xBB\xBF") + myPageBytes() << myPage();
}

void TestPageDetailsFile::reads() {
    QFETCH(QByteArray, bytes);
    QFETCH(PageDetails, fields);
    const Result<PageDetailsFile> read = decodePageDetails(bytes);
    QVERIFY2(read, qPrintable(read.errorText()));
    QCOMPARE(read->fields, fields);
}

// Each row gives the bytes and a phrase the error text must contain, so the messages name the line
// at fault.
void TestPageDetailsFile::readFailures_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QByteArray seven = QByteArray("\"x\"\r\n").repeated(7);
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("the file is empty");
    QTest::newRow("seven lines") << seven << QStringLiteral("ends after line 7");
    // chopped(2) removes the final CR LF. A missing last line end still counts as seven lines, not
    // as an eighth empty one.
    QTest::newRow("seven lines, the last without CR LF")
        << seven.chopped(2) << QStringLiteral("ends after line 7");
    // With every CR LF turned into LF, no CR is left, so the whole file is a single line.
    QTest::newRow("LF-only line ends make one line")
        << QByteArray(myPageBytes()).replace("\r\n", "\n") << QStringLiteral("ends after line 1");
    QTest::newRow("empty line 3") << QByteArray("\"a\"\r\n\"b\"\r\n\r\n") + seven
                                  << QStringLiteral("line 3 is empty");
    QTest::newRow("CR CR LF gives an empty line 2")
        << QByteArray("\"a\"\r\r\n") + seven << QStringLiteral("line 2 is empty");
    // A line that is just one quote both begins and ends with a quote, yet it is refused by name
    // rather than read as a value.
    QTest::newRow("line 4 a lone double quote")
        << QByteArray("\"x\"\r\n").repeated(3) + "\"\r\n" + seven
        << QStringLiteral("line 4 holds only a double quote");
    QTest::newRow("line 8 a lone double quote, no CR LF")
        << seven + "\"" << QStringLiteral("line 8 holds only a double quote");
    // A file holding only the mark counts as empty, because the mark is removed before the
    // emptiness check.
    QTest::newRow("only a byte-order mark")
        << QByteArray("\xEF\xBB\xBF") << QStringLiteral("the file is empty");
}

void TestPageDetailsFile::readFailures() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const Result<PageDetailsFile> read = decodePageDetails(bytes);
    QVERIFY(!read);
    // contains() pins only the key phrase, not the whole wording of the message.
    QVERIFY2(read.errorText().contains(reason), qPrintable(read.errorText()));
}

// CR LF and a lone CR are tried in the first, second and last positions (index 7). The error must
// name the field by its label. A lone LF is absent because roundTrips shows it is stored as is.
void TestPageDetailsFile::refusesLineBreakInAField_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("name");
    QTest::newRow("CR LF in the title") << 0 << QStringLiteral("a\r\nb") << QStringLiteral("title");
    QTest::newRow("lone CR in the page text")
        << 1 << QStringLiteral("a\rb") << QStringLiteral("page text");
    QTest::newRow("CR at the end of the e-mail address")
        << 7 << QStringLiteral("me@x\r") << QStringLiteral("e-mail address");
}

void TestPageDetailsFile::refusesLineBreakInAField() {
    QFETCH(int, line);
    QFETCH(QString, value);
    QFETCH(QString, name);
    PageDetails fields = myPage();
    fields[line] = value;
    const Result<QByteArray> written = encodePageDetails(fields);
    // A CR would split the value into two lines when read back, so encoding must fail and must say
    // which field caused it.
    QVERIFY(!written);
    QVERIFY2(written.errorText().contains(name), qPrintable(written.errorText()));
}

// Runs without a QApplication, since only the encode and decode functions are used.
QTEST_APPLESS_MAIN(TestPageDetailsFile)
#include "test_page_details_file.moc"
