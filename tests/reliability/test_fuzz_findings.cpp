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

namespace {

constexpr QString pw::SettingsRecord::*kFields[] = {
    &pw::SettingsRecord::Title,  &pw::SettingsRecord::PicLink,
    &pw::SettingsRecord::PicURL, &pw::SettingsRecord::URLDescription,
    &pw::SettingsRecord::URL,    &pw::SettingsRecord::EmailDescription,
    &pw::SettingsRecord::EMail};

QByteArray knownFaultInput(const char* name) {
    return pw::test::readBytes(QStringLiteral(PW_FUZZ_DIR "/known_faults/settings_decoder/") +
                               QLatin1String(name));
}

} // namespace

// The mark says how the file is encoded; it is no part of a value. Whatever the first read
// yields, no value has a leading blank and a second read of what was written yields the same.
void TestFuzzFindings::settingsFileWithByteOrderMark_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title"); // null: only the round trip is checked
    QTest::addColumn<bool>("knownFault");
    QTest::newRow("mark, then the title")
        << QByteArray("\xEF\xBB\xBFMy title") << "My title" << false;
    QTest::newRow("mark, blanks, then the title (fuzz finding)")
        << knownFaultInput("bom_then_blanks") << "c" << true;
    QTest::newRow("two marks (fuzz finding)") << knownFaultInput("bom_twice") << QString() << true;
    QTest::newRow("a later field: mark, blanks, then the value")
        << QByteArray(QByteArray(256, ' ') + "\xEF\xBB\xBF  pic.htm") << QString() << true;
}

void TestFuzzFindings::settingsFileWithByteOrderMark() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    QFETCH(bool, knownFault);
    const pw::SettingsRecord first = pw::decodeSettings(bytes);
    const pw::SettingsRecord second = pw::decodeSettings(pw::encodeSettings(first, bytes));
    // One check, so that an expected failure turns into XPASS exactly when the fault is fixed.
    bool sound = title.isNull() || first.Title == title;
    QByteArray details;
    for (const auto member : kFields) {
        const QString& once = first.*member;
        const QString& twice = second.*member;
        sound = sound && !once.startsWith(QLatin1Char(' ')) && twice == once;
        details += "\"" + once.toUtf8() + "\" then \"" + twice.toUtf8() + "\"; ";
    }
    if (knownFault)
        QEXPECT_FAIL("", "decodeSettings trims blanks before the byte-order mark goes", Abort);
    QVERIFY2(sound, details.constData());
}

QTEST_GUILESS_MAIN(TestFuzzFindings)
#include "test_fuzz_findings.moc"
