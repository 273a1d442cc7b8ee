// SPDX-License-Identifier: GPL-3.0-or-later
// Inputs that fuzzing found to break a property, checked by what a user would see. They also
// stay in the fuzz corpus, which every test build replays.

#include "core/page_details/page_details_file.h"
#include "core/settings/settings_file.h"
#include "support/test_util.h"

#include <QTest>

class TestFuzzFindings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settingsFileWithByteOrderMark_data();
    void settingsFileWithByteOrderMark();
    void pageDetailsLinesAfterTheEighth_data();
    void pageDetailsLinesAfterTheEighth();
};

namespace {

constexpr QString pw::SettingsRecord::*kFields[] = {
    &pw::SettingsRecord::title,  &pw::SettingsRecord::picLink,
    &pw::SettingsRecord::picURL, &pw::SettingsRecord::urlDescription,
    &pw::SettingsRecord::url,    &pw::SettingsRecord::emailDescription,
    &pw::SettingsRecord::email};

QByteArray fuzzFinding(const char* name, const char* target = "settings_decoder") {
    return pw::test::readBytes(QStringLiteral(PW_FUZZ_DIR "/corpus/") + QLatin1String(target) +
                               QLatin1Char('/') + QLatin1String(name));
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
    bool sound = title.isNull() || first.title == title;
    QByteArray details;
    for (const auto member : kFields) {
        const QString& once = first.*member;
        const QString& twice = second.*member;
        sound = sound && !once.startsWith(QLatin1Char(' ')) && twice == once;
        details += "\"" + once.toUtf8() + "\" then \"" + twice.toUtf8() + "\"; ";
    }
    QVERIFY2(sound, details.constData());
}

// Saved and opened again, the page and the lines after the eighth must be what was opened.
void TestFuzzFindings::pageDetailsLinesAfterTheEighth_data() {
    QTest::addColumn<QByteArray>("bytes");
    // A UTF-16 mark before bytes of an odd length: the file is Windows-1252, but its first
    // eight lines alone read as UTF-16.
    QTest::newRow("begins like UTF-16 only")
        << fuzzFinding("utf16_mark_odd_length_tail", "page_details_reader");
    // Lines end in CR, but the eighth in CR LF and the next line begins with an LF: written
    // with a lone CR, the eighth line's end would take that LF.
    QTest::newRow("the eighth line's own line end")
        << fuzzFinding("cr_style_tail_begins_with_lf", "page_details_reader");
}

void TestFuzzFindings::pageDetailsLinesAfterTheEighth() {
    QFETCH(QByteArray, bytes);
    const pw::Result<pw::PageDetailsFile> first = pw::decodePageDetails(bytes);
    QVERIFY2(first, qPrintable(first.errorText()));
    QVERIFY(!first->extra.tail.isEmpty());
    const pw::Result<QByteArray> written = pw::encodePageDetails(first->fields, first->extra);
    QVERIFY(written);
    const pw::Result<pw::PageDetailsFile> second = pw::decodePageDetails(*written);
    QVERIFY2(second, qPrintable(second.errorText()));
    QCOMPARE(second->fields, first->fields);
    QCOMPARE(second->extra.tail, first->extra.tail);
}

QTEST_GUILESS_MAIN(TestFuzzFindings)
#include "test_fuzz_findings.moc"
