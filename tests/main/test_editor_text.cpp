// SPDX-License-Identifier: GPL-3.0-or-later
// The code window's text as a file, without a window: the editor's raw text (blocks separated
// by U+2029) must reach the file as the same bytes whether it is written whole or streamed in
// the writer's pieces.

#include "core/text/editor_text.h"
#include "core/text/text_encoding.h"

#include <QTest>

using namespace pw;

Q_DECLARE_METATYPE(pw::FileEncoding)
Q_DECLARE_METATYPE(pw::LineEnd)

namespace {

const QChar kBreak = QChar::ParagraphSeparator;

QByteArray streamed(const QString& raw, const TextFormat& format) {
    FileBytes bytes(raw, format);
    QByteArray file;
    int parts = 0;
    while (const std::optional<QByteArrayView> part = bytes.next()) {
        file += part->toByteArray();
        if (++parts > 10000)
            break; // a writer that never ends fails the comparison instead of hanging
    }
    return file;
}

// A large page: lines of mixed text, a surrogate pair put where the 16 KiB pieces and the
// 256 KiB pieces of the other encodings end, so a pair that a piece would split must move whole.
QString largeRaw(bool ascii) {
    QString line = ascii ? QStringLiteral("<P>plain line of text</P>")
                         : QStringLiteral("<P>caf\u00E9 \u20AC na\u00EFve \u2014 line</P>");
    QString raw;
    while (raw.size() < 3 * 1024 * 1024)
        raw += line + kBreak;
    if (!ascii) {
        for (const qsizetype at : {qsizetype(16 * 1024 - 1), qsizetype(256 * 1024 - 1),
                                   qsizetype(1024 * 1024 + 16 * 1024 - 1)}) {
            raw[at] = QChar(char16_t(0xD83D));
            raw[at + 1] = QChar(char16_t(0xDE00));
        }
    }
    return raw;
}

} // namespace

class TestEditorText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineEndsReplaceBreaksOnly_data();
    void lineEndsReplaceBreaksOnly();
    void fileBytes_data();
    void fileBytes();
};

void TestEditorText::lineEndsReplaceBreaksOnly_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<QString>("expected");
    const QString crlf = QStringLiteral("\r\n");
    QTest::newRow("no break") << QStringLiteral("a\rb\nc") << crlf << QStringLiteral("a\rb\nc");
    QTest::newRow("crlf") << (QStringLiteral("a") + kBreak + QStringLiteral("b")) << crlf
                          << QStringLiteral("a\r\nb");
    QTest::newRow("lf, break at both ends")
        << (QString(kBreak) + QStringLiteral("x") + kBreak) << QStringLiteral("\n")
        << QStringLiteral("\nx\n");
    QTest::newRow("others untouched")
        << (QStringLiteral("\u00A0\u2028") + kBreak + kBreak) << crlf
        << QStringLiteral("\u00A0\u2028\r\n\r\n");
}

void TestEditorText::lineEndsReplaceBreaksOnly() {
    QFETCH(QString, raw);
    QFETCH(QString, lineEnd);
    QFETCH(QString, expected);
    QCOMPARE(withLineEnds(raw, QLatin1String(lineEnd.toLatin1())), expected);
}

void TestEditorText::fileBytes_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<FileEncoding>("encoding");
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<LineEnd>("lineEnd");
    QTest::addColumn<QByteArray>("expected"); // empty: the whole text encoded at once

    const QString ab = QStringLiteral("a") + kBreak + QStringLiteral("\u00E9");
    QTest::newRow("utf-8 crlf") << ab << FileEncoding::Utf8 << QByteArray() << LineEnd::CrLf
                                << QByteArray("a\r\n\xC3\xA9\r\n");
    QTest::newRow("utf-8 mark lf") << ab << FileEncoding::Utf8Bom << QByteArray() << LineEnd::Lf
                                   << QByteArray("\xEF\xBB\xBF" "a\n\xC3\xA9\n");
    QTest::newRow("empty") << QString() << FileEncoding::Utf8 << QByteArray() << LineEnd::Cr
                           << QByteArray("\r");
    QTest::newRow("windows-1252 cr") << ab << FileEncoding::Windows1252 << QByteArray()
                                     << LineEnd::Cr << QByteArray("a\r\xE9\r");
    QTest::newRow("utf-16le") << ab << FileEncoding::Utf16LE << QByteArray() << LineEnd::CrLf
                              << QByteArray("\xFF\xFE" "a\0\r\0\n\0\xE9\0\r\0\n\0", 14);
    QTest::newRow("large utf-8") << largeRaw(false) << FileEncoding::Utf8 << QByteArray()
                                 << LineEnd::CrLf << QByteArray();
    QTest::newRow("large utf-8 mark lf") << largeRaw(false) << FileEncoding::Utf8Bom
                                         << QByteArray() << LineEnd::Lf << QByteArray();
    QTest::newRow("large utf-16be") << largeRaw(false) << FileEncoding::Utf16BE << QByteArray()
                                    << LineEnd::CrLf << QByteArray();
    QTest::newRow("large windows-1252") << largeRaw(true) << FileEncoding::Windows1252
                                        << QByteArray() << LineEnd::CrLf << QByteArray();
    QTest::newRow("named charset with a state")
        << (QStringLiteral("\u65E5\u672C") + kBreak + QStringLiteral("ab\u8A9E"))
        << FileEncoding::Named << QByteArray("ISO-2022-JP") << LineEnd::CrLf << QByteArray();
}

void TestEditorText::fileBytes() {
    QFETCH(QString, raw);
    QFETCH(FileEncoding, encoding);
    QFETCH(QByteArray, charset);
    QFETCH(LineEnd, lineEnd);
    QFETCH(QByteArray, expected);
    TextFormat format;
    format.encoding = encoding;
    format.charset = charset;
    format.lineEnd = lineEnd;
    if (expected.isEmpty()) {
        const QLatin1String end = lineEndText(lineEnd);
        const std::optional<QByteArray> whole =
            encodeFile(QString(withLineEnds(raw, end) + end), format);
        QVERIFY(whole);
        expected = *whole;
    }
    QCOMPARE(streamed(raw, format), expected);
}

QTEST_GUILESS_MAIN(TestEditorText)
#include "test_editor_text.moc"
