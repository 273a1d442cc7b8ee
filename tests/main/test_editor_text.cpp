// SPDX-License-Identifier: GPL-3.0-or-later
// The code editor's text as a file, without a window: its UTF-8 bytes with the file's own line
// ends, converted and written in the writer's pieces, must give the file's bytes.

#include "core/text/editor_text.h"
#include "core/text/text_encoding.h"
#include "core/text/utf8_file.h"
#include "support/test_util.h"

#include <QTemporaryDir>
#include <QTest>

using namespace pw;

Q_DECLARE_METATYPE(pw::FileEncoding)
Q_DECLARE_METATYPE(pw::LineEnd)

namespace {

QByteArray streamed(QByteArrayView text, const TextFormat& format, LineEnd finalEnd) {
    EditorFileBytes bytes(text, format, finalEnd);
    QByteArray file;
    int parts = 0;
    while (const std::optional<QByteArrayView> part = bytes.next()) {
        file += part->toByteArray();
        if (++parts > 10000)
            break; // a writer that never ends fails the comparison instead of hanging
    }
    return file;
}

// A large page with a four-byte character wherever a quarter-megabyte piece would end, so a
// piece that splits a character must hold its start back.
QByteArray largeText(bool ascii) {
    const QByteArray line = ascii ? QByteArray("<P>plain line of text</P>\r\n")
                                  : QByteArray("<P>caf\xC3\xA9 \xE2\x82\xAC line</P>\n");
    QByteArray text;
    while (text.size() < 3 * 1024 * 1024)
        text += line;
    if (!ascii)
        for (const qsizetype at : {qsizetype(256 * 1024 - 2), qsizetype(512 * 1024 - 1)})
            text.replace(at, 4, "\xF0\x9F\x98\x80");
    return text;
}

} // namespace

class TestEditorText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void convertLineEnds_data();
    void convertLineEnds();
    void lineEndsOfAFile_data();
    void lineEndsOfAFile();
    void completeUtf8Length_data();
    void completeUtf8Length();
    void fileBytes_data();
    void fileBytes();
    void utf8FileInPieces_data();
    void utf8FileInPieces();
};

void TestEditorText::convertLineEnds_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<LineEnd>("lineEnd");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("mixed to CR LF") << QByteArray("a\rb\nc\r\nd") << LineEnd::CrLf
                                    << QByteArray("a\r\nb\r\nc\r\nd");
    QTest::newRow("CR CR LF is two") << QByteArray("a\r\r\nb") << LineEnd::Lf
                                     << QByteArray("a\n\nb");
    QTest::newRow("LF CR is two") << QByteArray("a\n\rb") << LineEnd::Cr << QByteArray("a\r\rb");
    QTest::newRow("CR at the very end") << QByteArray("a\r") << LineEnd::CrLf
                                        << QByteArray("a\r\n");
    QTest::newRow("others untouched, NUL kept")
        << QByteArray("\xC2\xA0\xE2\x80\xA8x\0y", 8) << LineEnd::CrLf
        << QByteArray("\xC2\xA0\xE2\x80\xA8x\0y", 8);
}

void TestEditorText::convertLineEnds() {
    QFETCH(QByteArray, text);
    QFETCH(LineEnd, lineEnd);
    QFETCH(QByteArray, expected);
    QCOMPARE(pw::convertLineEnds(text, lineEnd), expected);
}

void TestEditorText::lineEndsOfAFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<FileEncoding>("encoding");
    QTest::addColumn<LineEnd>("first");
    QTest::addColumn<int>("finalLength");
    QTest::addColumn<int>("final"); // -1: none
    QTest::newRow("none") << QByteArray("abc") << FileEncoding::Utf8 << LineEnd::CrLf << 0 << -1;
    QTest::newRow("LF then CR LF") << QByteArray("a\nb\r\n") << FileEncoding::Utf8 << LineEnd::Lf
                                   << 2 << int(LineEnd::CrLf);
    QTest::newRow("CR then LF") << QByteArray("a\rb\n") << FileEncoding::Windows1252
                                << LineEnd::Cr << 1 << int(LineEnd::Lf);
    QTest::newRow("ends with CR") << QByteArray("a\r\nb\r") << FileEncoding::Utf8
                                  << LineEnd::CrLf << 1 << int(LineEnd::Cr);
    QTest::newRow("UTF-16 LE ends with CR LF")
        << QByteArray("\xFF\xFEx\0\r\0\n\0", 8) << FileEncoding::Utf16LE << LineEnd::CrLf << 0
        << int(LineEnd::CrLf);
    QTest::newRow("UTF-16 BE: a character ending in 0A is none")
        << QByteArray("\xFE\xFF\x01\x0A", 4) << FileEncoding::Utf16BE << LineEnd::CrLf << 0 << -1;
}

void TestEditorText::lineEndsOfAFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(FileEncoding, encoding);
    QFETCH(LineEnd, first);
    QFETCH(int, finalLength);
    QFETCH(int, final);
    // The first two read the editor's UTF-8 (which a UTF-16 file never is); the last reads
    // the file.
    if (encoding != FileEncoding::Utf16LE && encoding != FileEncoding::Utf16BE) {
        QCOMPARE(firstLineEnd(bytes), first);
        QCOMPARE(finalLineEndLength(bytes), qsizetype(finalLength));
    }
    const std::optional<LineEnd> found = finalLineEnd(bytes, encoding);
    QCOMPARE(found ? int(*found) : -1, final);
}

void TestEditorText::completeUtf8Length_data() {
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<int>("complete");
    QTest::newRow("ASCII") << QByteArray("abc") << 3;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("whole two-byte character") << QByteArray("a\xC3\xA9") << 3;
    QTest::newRow("lead byte of two held back") << QByteArray("a\xC3") << 1;
    QTest::newRow("two of three held back") << QByteArray("a\xE2\x82") << 1;
    QTest::newRow("three of four held back") << QByteArray("a\xF0\x9F\x98") << 1;
    QTest::newRow("whole four-byte character") << QByteArray("\xF0\x9F\x98\x80") << 4;
    // Invalid bytes are left for the validity check to refuse.
    QTest::newRow("stray continuation bytes") << QByteArray("a\x80\x80\x80\x80") << 5;
}

void TestEditorText::completeUtf8Length() {
    QFETCH(QByteArray, chunk);
    QFETCH(int, complete);
    QCOMPARE(pw::completeUtf8Length(chunk), qsizetype(complete));
}

void TestEditorText::fileBytes_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<FileEncoding>("encoding");
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<LineEnd>("finalEnd");
    QTest::addColumn<QByteArray>("expected"); // empty: the whole text encoded at once

    const QByteArray ab("a\r\n\xC3\xA9\nb");
    QTest::newRow("UTF-8 as it is") << ab << FileEncoding::Utf8 << QByteArray() << LineEnd::CrLf
                                    << QByteArray("a\r\n\xC3\xA9\nb\r\n");
    QTest::newRow("UTF-8 with mark, ending in LF")
        << ab << FileEncoding::Utf8Bom << QByteArray() << LineEnd::Lf
        << QByteArray("\xEF\xBB\xBF"
                      "a\r\n\xC3\xA9\nb\n");
    QTest::newRow("empty") << QByteArray() << FileEncoding::Utf8 << QByteArray() << LineEnd::Cr
                           << QByteArray("\r");
    QTest::newRow("empty Windows-1252") << QByteArray() << FileEncoding::Windows1252
                                        << QByteArray() << LineEnd::Lf << QByteArray("\n");
    QTest::newRow("Windows-1252") << ab << FileEncoding::Windows1252 << QByteArray()
                                  << LineEnd::Cr << QByteArray("a\r\n\xE9\nb\r");
    QTest::newRow("UTF-16 LE") << QByteArray("a\n\xC3\xA9") << FileEncoding::Utf16LE
                               << QByteArray() << LineEnd::CrLf
                               << QByteArray("\xFF\xFE"
                                             "a\0\n\0\xE9\0\r\0\n\0",
                                             12);
    QTest::newRow("UTF-16 LE text that begins with U+FEFF")
        << QByteArray("\xEF\xBB\xBF" "a") << FileEncoding::Utf16LE << QByteArray() << LineEnd::Lf
        << QByteArray("\xFF\xFE\xFF\xFE"
                      "a\0\n\0",
                      8);
    QTest::newRow("large UTF-8") << largeText(false) << FileEncoding::Utf8 << QByteArray()
                                 << LineEnd::CrLf << QByteArray();
    QTest::newRow("large UTF-16 BE, characters across pieces")
        << largeText(false) << FileEncoding::Utf16BE << QByteArray() << LineEnd::Lf
        << QByteArray();
    QTest::newRow("large Windows-1252") << largeText(true) << FileEncoding::Windows1252
                                        << QByteArray() << LineEnd::CrLf << QByteArray();
    QTest::newRow("named charset with a state")
        << QByteArray("\xE6\x97\xA5\xE6\x9C\xAC\r\nab\xE8\xAA\x9E") << FileEncoding::Named
        << QByteArray("ISO-2022-JP") << LineEnd::CrLf << QByteArray();
}

void TestEditorText::fileBytes() {
    QFETCH(QByteArray, text);
    QFETCH(FileEncoding, encoding);
    QFETCH(QByteArray, charset);
    QFETCH(LineEnd, finalEnd);
    QFETCH(QByteArray, expected);
    TextFormat format;
    format.encoding = encoding;
    format.charset = charset;
    if (expected.isEmpty()) {
        const std::optional<QByteArray> whole =
            encodeFile(QString(QString::fromUtf8(text) + lineEndText(finalEnd)), format);
        QVERIFY(whole);
        expected = *whole;
    }
    QCOMPARE(streamed(text, format, finalEnd), expected);
}

void TestEditorText::utf8FileInPieces_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("text"); // empty with utf8 false: not read as UTF-8
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<FileEncoding>("encoding");
    QTest::addColumn<LineEnd>("first");
    QTest::addColumn<LineEnd>("last");
    QTest::addColumn<bool>("ended");
    const auto row = [](const char* name, const QByteArray& file, const QByteArray& text,
                        bool utf8, FileEncoding encoding, LineEnd first, LineEnd last,
                        bool ended) {
        QTest::newRow(name) << file << text << utf8 << encoding << first << last << ended;
    };
    row("CR LF, its last line end taken off", "a\r\nb\r\n", "a\r\nb", true,
        FileEncoding::Utf8, LineEnd::CrLf, LineEnd::CrLf, true);
    row("mixed, ending in a lone CR", "a\nb\r\nc\r", "a\nb\r\nc", true, FileEncoding::Utf8,
        LineEnd::Lf, LineEnd::Cr, true);
    row("blank lines at the end stay but one", "a\r\n\r\n\r\n", "a\r\n\r\n", true,
        FileEncoding::Utf8, LineEnd::CrLf, LineEnd::CrLf, true);
    row("CR then CR LF", "a\r\r\n", "a\r", true, FileEncoding::Utf8, LineEnd::Cr,
        LineEnd::CrLf, true);
    row("no last line end", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", true,
        FileEncoding::Utf8, LineEnd::CrLf, LineEnd::CrLf, false);
    row("mark, then only a line end", "\xEF\xBB\xBF\n", "", true, FileEncoding::Utf8Bom,
        LineEnd::Lf, LineEnd::Lf, true);
    row("empty", "", "", true, FileEncoding::Utf8, LineEnd::CrLf, LineEnd::CrLf, false);
    row("four-byte characters", "\xF0\x9F\x98\x80\n\xF0\x9F\x98\x80",
        "\xF0\x9F\x98\x80\n\xF0\x9F\x98\x80", true, FileEncoding::Utf8, LineEnd::Lf,
        LineEnd::Lf, false);
    row("Windows-1252", "caf\xE9\r\n", "", false, FileEncoding::Utf8, LineEnd::CrLf,
        LineEnd::CrLf, true);
    row("a character cut at the end", "ab\xC3", "", false, FileEncoding::Utf8, LineEnd::CrLf,
        LineEnd::CrLf, true);
    row("UTF-16 mark", QByteArray("\xFF\xFE" "a\0", 4), "", false, FileEncoding::Utf8,
        LineEnd::CrLf, LineEnd::CrLf, true);
}

// Every way of cutting the file into pieces gives the same text and the same format.
void TestEditorText::utf8FileInPieces() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, text);
    QFETCH(bool, utf8);
    QFETCH(FileEncoding, encoding);
    QFETCH(LineEnd, first);
    QFETCH(LineEnd, last);
    QFETCH(bool, ended);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    pw::test::writeBytes(path, file);
    for (const qsizetype pieceSize : {1, 2, 3, 5, 1 << 20}) {
        QByteArray read;
        const Result<std::optional<Utf8File>> result = readUtf8File(
            path, [&read](QByteArrayView piece) { read += piece; }, pieceSize);
        QVERIFY2(result, qPrintable(QString::number(pieceSize)));
        QCOMPARE(result->has_value(), utf8);
        if (!utf8)
            continue;
        QCOMPARE(read, text);
        const Utf8File& got = **result;
        QCOMPARE(got.format.encoding, encoding);
        QCOMPARE(got.format.lineEnd, first);
        QCOMPARE(got.finalLineEnd, last);
        QCOMPARE(got.format.endedWithLineEnd, ended);
    }
}

QTEST_GUILESS_MAIN(TestEditorText)
#include "test_editor_text.moc"
