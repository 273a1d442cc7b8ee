// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark inputs must be what the figures claim: exact sizes, valid UTF-8 that the
// program's decoder takes as UTF-8, HTML-like lines with CR LF, and floors that really write.

#include "bench_support.h"

#include "core/text/text_encoding.h"

#include <QTemporaryDir>
#include <QTest>

using namespace pw::bench;

class TestBenchSupport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sampleHasExactSizeAndStaysUtf8();
    void sampleLinesLookLikeHandWrittenHtml();
    void sampleIsTheSameEveryTime();
    void rawWriteAndReadRoundTrip_data();
    void rawWriteAndReadRoundTrip();
    void rawFloorsReportFailure();
};

// Every cut position, including those inside a two-byte character, must still decode as UTF-8.
void TestBenchSupport::sampleHasExactSizeAndStaysUtf8() {
    for (qsizetype size = 1; size <= 4000; ++size) {
        const QByteArray sample = sampleHtml(size);
        QCOMPARE(sample.size(), size);
        if (!pw::isValidUtf8(sample))
            QFAIL(qPrintable(QStringLiteral("size %1 is not valid UTF-8").arg(size)));
    }
}

void TestBenchSupport::sampleLinesLookLikeHandWrittenHtml() {
    const QByteArray sample = sampleHtml(kMiB);
    QVERIFY(pw::isValidUtf8(sample));
    QVERIFY(sample.startsWith("<!DOCTYPE html>\r\n"));
    QCOMPARE(sample.count('\n'), sample.count("\r\n")); // no bare LF
    QCOMPARE(sample.count('\r'), sample.count("\r\n")); // no bare CR

    const QStringList lines = pw::decodeText(sample).split(QStringLiteral("\r\n"));
    const qsizetype headerLines = 7;
    qsizetype nonAscii = 0, chars = 0;
    for (qsizetype i = headerLines; i + 1 < lines.size(); ++i) { // the last line is cut short
        const QString& line = lines[i];
        if (line.size() < 60 || line.size() > 110)
            QFAIL(qPrintable(QStringLiteral("line %1 has %2 characters").arg(i).arg(line.size())));
        chars += line.size();
        for (const QChar c : line)
            nonAscii += c.unicode() > 0x7F;
    }
    QVERIFY(lines.size() > 10000);
    const double share = double(nonAscii) / double(chars);
    QVERIFY2(share > 0.002 && share < 0.05, qPrintable(QString::number(share)));
}

void TestBenchSupport::sampleIsTheSameEveryTime() {
    QCOMPARE(sampleHtml(100000), sampleHtml(100000));
    QCOMPARE(cachedSampleHtml(12345), sampleHtml(12345));
}

void TestBenchSupport::rawWriteAndReadRoundTrip_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("sync");
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("sample, no sync") << sampleHtml(300000) << false;
    QTest::newRow("sample, synced") << sampleHtml(300000) << true;
}

void TestBenchSupport::rawWriteAndReadRoundTrip() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, sync);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("f.htm"));
    QVERIFY(rawWrite(path, "longer old content that must be truncated away", false));
    QVERIFY(rawWrite(path, bytes, sync));
    const std::optional<QByteArray> back = rawRead(path);
    QVERIFY(back.has_value());
    QCOMPARE(*back, bytes);
}

void TestBenchSupport::rawFloorsReportFailure() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("no-such-folder/f.htm"));
    QVERIFY(!rawWrite(missing, "x", true));
    QVERIFY(!rawRead(missing).has_value());
}

QTEST_GUILESS_MAIN(TestBenchSupport)
#include "test_bench_support.moc"
