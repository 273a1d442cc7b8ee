// Inputs that fuzzing found to break a property, checked by what a user would see. They also
// stay in the fuzz corpus, which every test build replays.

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

QByteArray fuzzFinding(const char* name) {
    return pw::test::readBytes(QStringLiteral(PW_FUZZ_DIR "/corpus/settings_decoder/") +
                               QLatin1String(name));
}

} // namespace

// The mark says how the file is encoded; it is no part of a value. Whatever the first read
// yields, no value has a leading blank and a second read of what was written yields the same.
void TestFuzzFindings::settingsFileWithByteOrderMark_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title"); // null: only the round trip is checked
    QTest::newRow("mark, then the title") << QByteArray("\xEF\xBB\xBFMy title") << "My title";
    QTest::newRow("mark, blanks, then the title (fuzz finding)")
        << fuzzFinding("bom_then_blanks") << "c";
    QTest::newRow("two marks (fuzz finding)") << fuzzFinding("bom_twice") << QString();
    QTest::newRow("a later field: mark, blanks, then the value")
        << QByteArray(QByteArray(256, ' ') + "\xEF\xBB\xBF  pic.htm") << QString();
}

void TestFuzzFindings::settingsFileWithByteOrderMark() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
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
    QVERIFY2(sound, details.constData());
}

QTEST_GUILESS_MAIN(TestFuzzFindings)
#include "test_fuzz_findings.moc"
