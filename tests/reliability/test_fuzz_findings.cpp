// Inputs that fuzzing found to break a property, checked by what a user would see. An input
// whose fault is not fixed yet is an expected failure; an unexpected pass means the fix has
// landed (see fuzz/known_faults/README.md).

#include "settings/settings_file.h"
#include "support/test_util.h"

#include <QTest>

class TestFuzzFindings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settingsFileWithByteOrderMark_data();
    void settingsFileWithByteOrderMark();
};

void TestFuzzFindings::settingsFileWithByteOrderMark_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("knownFault");
    QTest::newRow("mark, then the title")
        << QByteArray("\xEF\xBB\xBFMy title") << "My title" << false;
    QTest::newRow("mark, blanks, then the title (fuzz finding)")
        << pw::test::readBytes(
               QStringLiteral(PW_FUZZ_DIR "/known_faults/settings_decoder/bom_then_blanks"))
        << "c" << true;
}

void TestFuzzFindings::settingsFileWithByteOrderMark() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    QFETCH(bool, knownFault);
    const pw::SettingsRecord first = pw::decodeSettings(bytes);
    const pw::SettingsRecord second = pw::decodeSettings(pw::encodeSettings(first, bytes));
    if (knownFault)
        QEXPECT_FAIL("", "decodeSettings trims blanks before the byte-order mark goes", Abort);
    QCOMPARE(first.Title, title);
    QCOMPARE(second.Title, title);
}

QTEST_GUILESS_MAIN(TestFuzzFindings)
#include "test_fuzz_findings.moc"
