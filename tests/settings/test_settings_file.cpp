// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/settings_file.h"
#include "settings_test_util.h"
#include "support/test_util.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace pw;
using namespace pw::test;

namespace {

// The 2-, 3- and 4-byte letters let each row reach the 256-byte field edge at a chosen point.
const QString kEAcute = QStringLiteral("\u00E9");          // 2 bytes in UTF-8
const QString kEuro = QStringLiteral("\u20AC");            // 3 bytes
const QString kGrin = QString::fromUcs4(U"\U0001F600", 1); // 4 bytes
// This is a whole record of blanks: seven 256-byte fields, 1792 bytes in all, the same total as
// "Home" + 252 + 1536 blanks in the rows below.
const QByteArray kAllBlank(kSettingsRecordBytes, ' ');

// These helpers take the character first and the count second, the reverse of the Qt constructors
// they call.
QString repeated(char c, int n) {
    return QString(n, QLatin1Char(c));
}
QByteArray repeatedBytes(char c, int n) {
    return QByteArray(n, c);
}

} // namespace

// initTestCase runs once and sets the per-user configuration place; init gives each row a new
// folder.
class TestSettingsFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void writeStoresFixedFields_data();
    void writeStoresFixedFields();
    void readTrimsAndCuts_data();
    void readTrimsAndCuts();
    void readCreatesMissingFileEmpty();
    void unusablePath_data();
    void unusablePath();
    void places_data();
    void places();

private:
    // The path is worked out from dir_ on each call, so it follows the folder that init() made for
    // the current row.
    QString path() const { return dir_->filePath(QStringLiteral("settings.txt")); }

    std::unique_ptr<QTemporaryDir> dir_;
    // This folder lasts for the whole run, because XDG_CONFIG_HOME points into it for every test.
    QTemporaryDir configHome_;
};

void TestSettingsFile::initTestCase() {
    QVERIFY(configHome_.isValid());
    // The per-user configuration folder of the fallback lies inside the test's own folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome_.path()));
    // The application name is the folder name under XDG_CONFIG_HOME, which places() expects as
    // configHome_/Pagewright.
    QCoreApplication::setApplicationName(QStringLiteral("Pagewright"));
}

void TestSettingsFile::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestSettingsFile::writeStoresFixedFields_data() {
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QByteArray>("oldFile");
    QTest::addColumn<QByteArray>("expected");

    // Empty values are written as all blanks, whether or not an empty file was there before.
    QTest::newRow("seven empty values, no file")
        << QStringList(7) << false << QByteArray() << kAllBlank;
    QTest::newRow("seven empty values, empty file")
        << QStringList(7) << true << QByteArray() << kAllBlank;
    // "Home" takes 4 bytes, 252 blanks fill the rest of field 0, and 1536 blanks are the six empty
    // fields after it.
    QTest::newRow("four letters and 252 blanks")
        << valuesWith(0, QStringLiteral("Home")) << true << QByteArray()
        << QByteArray("Home") + QByteArray(252, ' ') + QByteArray(1536, ' ');
    // Each value starts at 256 times its index: 0 for "T", 256 for "PL", up to 1536 for "E".
    QTest::newRow("each field at its offset")
        << QStringList{"T", "PL", "PU", "UD", "U", "ED", "E"} << false << QByteArray()
        << recordBytes({"T", "PL", "PU", "UD", "U", "ED", "E"});
    // Exactly 256 characters fill the field with no blank after them.
    QTest::newRow("256 characters stored without fill")
        << valuesWith(2, repeated('p', 256)) << false << QByteArray()
        << recordBytes({{}, {}, repeatedBytes('p', 256)});
    // The 257th character, "X", is dropped and the following field is untouched.
    QTest::newRow("257 characters keep the first 256")
        << valuesWith(6, repeated('e', 256) + QLatin1Char('X')) << false << QByteArray()
        << recordBytes({{}, {}, {}, {}, {}, {}, repeatedBytes('e', 256)});
    // 255 letters plus the 2-byte é would be 257 bytes, so é is left out whole and the freed last
    // byte is a blank.
    QTest::newRow("two-byte character that does not fit is dropped whole")
        << valuesWith(0, repeated('a', 255) + kEAcute) << false << QByteArray()
        << recordBytes({repeatedBytes('a', 255)});
    // 254 letters plus C3 A9 come to exactly 256 bytes.
    QTest::newRow("two-byte character that just fits")
        << valuesWith(0, repeated('a', 254) + kEAcute) << false << QByteArray()
        << recordBytes({repeatedBytes('a', 254) + "\xC3\xA9"});
    // 255 + 3 = 258 bytes. None of the euro sign's bytes are written, so the field ends in one
    // blank.
    QTest::newRow("three-byte character cut after its first byte")
        << valuesWith(3, repeated('a', 255) + kEuro) << false << QByteArray()
        << recordBytes({{}, {}, {}, repeatedBytes('a', 255)});
    // 254 + 3 = 257 bytes. Again no part of the euro sign is stored, and two blanks end the field.
    QTest::newRow("three-byte character cut after its second byte")
        << valuesWith(3, repeated('a', 254) + kEuro) << false << QByteArray()
        << recordBytes({{}, {}, {}, repeatedBytes('a', 254)});
    // 253 + 4 = 257 bytes, so the emoji is dropped and three blanks take its place.
    QTest::newRow("four-byte character cut")
        << valuesWith(4, repeated('a', 253) + kGrin) << false << QByteArray()
        << recordBytes({{}, {}, {}, {}, repeatedBytes('a', 253)});
    // 252 + 4 = 256 bytes, so all four bytes F0 9F 98 80 fit.
    QTest::newRow("four-byte character that just fits")
        << valuesWith(4, repeated('a', 252) + kGrin) << false << QByteArray()
        << recordBytes({{}, {}, {}, {}, repeatedBytes('a', 252) + "\xF0\x9F\x98\x80"});
    // Writing does not trim: the blanks around "Home" are stored as given.
    QTest::newRow("blanks around a value are stored")
        << valuesWith(1, QStringLiteral("  Home  ")) << false << QByteArray()
        << recordBytes({{}, "  Home  "});
    // A value of only blanks gives the same bytes as an empty one.
    QTest::newRow("a value of blanks only")
        << valuesWith(5, QStringLiteral("   ")) << false << QByteArray() << kAllBlank;
    // All 1792 old bytes are overwritten, including the fields that are now blank.
    QTest::newRow("old record replaced whole") << valuesWith(0, QStringLiteral("New")) << true
                                               << repeatedBytes('x', 1792) << recordBytes({"New"});
    // A 300-byte file becomes one full 1792-byte record, and none of its old bytes remain.
    QTest::newRow("short old file grows to one record")
        << QStringList(7) << true << repeatedBytes('x', 300) << kAllBlank;
    // The length is given so that the zero byte is part of the tail. Every byte after the first
    // 1792, including FF, the zero byte and CR LF, is kept.
    QTest::newRow("bytes after the record are kept")
        << valuesWith(0, QStringLiteral("Home")) << true
        << repeatedBytes('x', 1792) + QByteArray("TAIL\xFF\0\r\n", 8)
        << recordBytes({"Home"}) + QByteArray("TAIL\xFF\0\r\n", 8);
}

void TestSettingsFile::writeStoresFixedFields() {
    QFETCH(QStringList, values);
    QFETCH(bool, fileExists);
    QFETCH(QByteArray, oldFile);
    QFETCH(QByteArray, expected);
    if (fileExists)
        writeBytes(path(), oldFile);

    // recordOf turns the seven strings into a SettingsRecord, and the write goes straight to the
    // given path.
    const Result<void> result = WriteSettings(path(), recordOf(values));

    QVERIFY2(result.ok(), qPrintable(result.errorText()));
    QCOMPARE(readBytes(path()), expected);
    // Nothing but the settings file is left in its folder (no temporary file).
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("settings.txt")});
}

void TestSettingsFile::readTrimsAndCuts_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected");

    // An empty file reads as seven empty values.
    QTest::newRow("empty file") << QByteArray() << QStringList(7);
    QTest::newRow("all blank") << kAllBlank << QStringList(7);
    QTest::newRow("each field from its offset")
        << recordBytes({"T", "PL", "PU", "UD", "U", "ED", "E"})
        << QStringList{"T", "PL", "PU", "UD", "U", "ED", "E"};
    // Only the outer blanks are removed, so the double blank inside "Home  page" stays.
    QTest::newRow("blanks around removed, inside kept")
        << recordBytes({"  Home  page  "}) << valuesWith(0, QStringLiteral("Home  page"));
    QTest::newRow("256 characters read whole")
        << recordBytes({{}, {}, {}, {}, {}, {}, repeatedBytes('e', 256)})
        << valuesWith(6, repeated('e', 256));
    // Only spaces count as blanks, so the tabs around the value stay.
    QTest::newRow("tabs are not blanks")
        << recordBytes({"\tTab\t"}) << valuesWith(0, QStringLiteral("\tTab\t"));
    // The length 5 puts the zero byte in the value, and reading stops there, giving "ab".
    QTest::newRow("zero byte ends the value")
        << recordBytes({{}, QByteArray("ab\0cd", 5)}) << valuesWith(1, QStringLiteral("ab"));
    // A zero byte at the start leaves the field empty.
    QTest::newRow("zero byte first") << recordBytes({QByteArray("\0abc", 4)}) << QStringList(7);
    // Blanks are removed before the cut, so a blank just before the zero byte stays.
    QTest::newRow("blanks removed before the cut")
        << recordBytes({QByteArray("  ab \0cd  ", 10)}) << valuesWith(0, QStringLiteral("ab "));
    // blankFilled("Home") fills field 0, and 44 bytes of field 1 follow. The 212 missing bytes
    // read as zeros, so field 1 is 41 blanks, "xyz" and zeros: the leading blanks are trimmed and
    // the cut at the first zero leaves "xyz".
    QTest::newRow("short file: missing bytes are zero bytes")
        << blankFilled("Home") + QByteArray(41, ' ') + "xyz"
        << QStringList{"Home", "xyz", "", "", "", "", ""};
    // Here the field is "xyz", 41 blanks and then zeros. The outer end is a zero byte, not a
    // blank, so trimming keeps the 41 blanks, and the cut leaves "xyz" plus 41 blanks.
    QTest::newRow("short file ending inside a field after blanks")
        << blankFilled("Home") + "xyz" + QByteArray(41, ' ')
        << QStringList{"Home", "xyz" + repeated(' ', 41), "", "", "", "", ""};
    // A file of one byte gives "H" in the title, and everything after it reads as zeros.
    QTest::newRow("one byte") << QByteArray("H") << valuesWith(0, QStringLiteral("H"));
    QTest::newRow("UTF-8") << recordBytes({"Caf\xC3\xA9", "\xE2\x82\xAC 5"})
                           << QStringList{"Caf\u00E9", "\u20AC 5", "", "", "", "", ""};
    // These bytes are not valid UTF-8, so they are read as Windows-1252: E9 is é, 80 is the euro
    // sign, and 93 and 94 are the curly quotes.
    QTest::newRow("Windows-1252") << recordBytes({"Caf\xE9", "\x80 5", "\x93quoted\x94"})
                                  << QStringList{"Caf\u00E9", "\u20AC 5", "\u201Cquoted\u201D",
                                                 "",          "",         "",
                                                 ""};
    // 256 bytes of E9 become 256 copies of é: one byte each in Windows-1252, even though the same
    // text as UTF-8 would need 512 bytes.
    QTest::newRow("Windows-1252, 256 characters")
        << recordBytes({{}, {}, {}, repeatedBytes('\xE9', 256)})
        << valuesWith(3, QString(256, QChar(0xE9)));
    // The FF FE after the record is not valid UTF-8, but only the record's own bytes decide the
    // encoding, so the title still reads as UTF-8.
    QTest::newRow("bytes after the record do not decide the encoding")
        << recordBytes({"Caf\xC3\xA9"}) + "\xFF\xFE tail"
        << valuesWith(0, QStringLiteral("Caf\u00E9"));
}

void TestSettingsFile::readTrimsAndCuts() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    writeBytes(path(), file);

    // value() unwraps the Result; every row here is expected to read without error.
    QCOMPARE(valuesOf(ReadSettings(path()).value()), expected);
    // Reading never changes the file: a short one stays short.
    QCOMPARE(readBytes(path()), file);
}

// Reading a missing file gives seven empty values and leaves a zero-byte file, and reading that
// file again keeps it at zero bytes.
void TestSettingsFile::readCreatesMissingFileEmpty() {
    QVERIFY(!QFileInfo::exists(path()));
    QCOMPARE(valuesOf(ReadSettings(path()).value()), QStringList(7));
    QVERIFY(QFileInfo(path()).isFile());
    QCOMPARE(QFileInfo(path()).size(), 0);
    // A second read of the empty file leaves it empty too.
    QCOMPARE(valuesOf(ReadSettings(path()).value()), QStringList(7));
    QCOMPARE(QFileInfo(path()).size(), 0);
}

void TestSettingsFile::unusablePath_data() {
    QTest::addColumn<QString>("relative");
    // For the folder row, the read fails, and its error text must contain the reason given.
    QTest::addColumn<QString>("readError"); // empty: nothing there to read, nothing to report
    QTest::newRow("folder that does not exist") << "missing/settings.txt" << QString();
    // The path here is the folder that the test makes at settings.txt.
    QTest::newRow("folder at the settings path") << "settings.txt" << "it is a folder";
    // Its parent, "file", is a regular file, so nothing can be read or created below it.
    QTest::newRow("below a file") << "file/settings.txt" << QString();
}

void TestSettingsFile::unusablePath() {
    QFETCH(QString, relative);
    QFETCH(QString, readError);
    // All three obstacles are made for every row: the folder at settings.txt and the one-byte file
    // "file".
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("settings.txt")));
    writeBytes(dir_->filePath(QStringLiteral("file")), "x");
    const QString target = dir_->filePath(relative);

    const Result<SettingsRecord> read = ReadSettings(target);
    // A failed read is replaced by a default SettingsRecord, so each row checks for seven empty
    // values whether or not the read succeeded.
    QCOMPARE(valuesOf(read ? *read : SettingsRecord()), QStringList(7));
    QVERIFY2(readError.isEmpty() ? read.ok() : read.errorText().contains(readError),
             qPrintable(read.errorText()));
    // The write must fail in every row and give a non-empty error text.
    const Result<void> result = WriteSettings(target, recordOf(valuesWith(0, QStringLiteral("Home"))));
    QVERIFY(!result.ok());
    QVERIFY(!result.errorText().isEmpty());

    // The failed attempts created no missing folder, left the folder a folder, and left "file"
    // holding its one byte.
    QVERIFY(!QFileInfo::exists(dir_->filePath(QStringLiteral("missing"))));
    QVERIFY(QFileInfo(dir_->filePath(QStringLiteral("settings.txt"))).isDir());
    QCOMPARE(readBytes(dir_->filePath(QStringLiteral("file"))), QByteArray("x"));
}

// Which file is read and which written, for each state of the two places. The places
// themselves are worked out from the program's folder and the per-user configuration folder.
void TestSettingsFile::places_data() {
    // The names stand for the fixtures made in places(): "prog" is an empty folder, "filled" has a
    // settings file, "holder" has a folder named settings.txt, "file" is a regular file, and
    // "missing" does not exist.
    QTest::addColumn<QString>("programFolder"); // relative to the test folder; empty: none
    QTest::addColumn<bool>("userFileExists");
    QTest::addColumn<QString>("reads"); // "user", "program" or "" (neither exists)
    QTest::addColumn<QString>("writes");

    // With neither file present nothing is read, and the empty file is then made beside the
    // program.
    QTest::newRow("first start") << "prog" << false << "" << "program";
    QTest::newRow("file beside the program") << "filled" << false << "program" << "program";
    // A per-user file is read and written before the one beside the program.
    QTest::newRow("per-user file first") << "filled" << true << "user" << "user";
    QTest::newRow("per-user file, nothing beside the program") << "prog" << true << "user" << "user";
    // When the program folder does not exist or is a file, writes go to the per-user file.
    QTest::newRow("program folder missing") << "missing" << false << "" << "user";
    QTest::newRow("program folder is a file") << "file" << false << "" << "user";
    // The folder named settings.txt counts as the program's file for reading, but writes are
    // directed to the per-user file. The read then fails, and the write is refused, as checked at
    // the end.
    QTest::newRow("settings.txt beside the program is a folder")
        << "holder" << false << "program" << "user";
    // With no program folder, the program file is an empty path, and only the per-user place is
    // used.
    QTest::newRow("no program folder known") << "" << false << "" << "user";
}

void TestSettingsFile::places() {
    QFETCH(QString, programFolder);
    QFETCH(bool, userFileExists);
    QFETCH(QString, reads);
    QFETCH(QString, writes);
    // Every fixture is made in each row's new folder, so any row can name any of them.
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("prog")));
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("holder/settings.txt")));
    writeBytes(dir_->filePath(QStringLiteral("file")), "x");
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("filled")));
    writeBytes(dir_->filePath(QStringLiteral("filled/settings.txt")), recordBytes({"Program"}));
    const QString configFolder = configHome_.filePath(QStringLiteral("Pagewright"));
    // configHome_ lasts for the whole run, so the per-user folder left by an earlier row is
    // removed first.
    QDir(configFolder).removeRecursively();
    const QString userFile = configFolder + QStringLiteral("/settings.txt");
    if (userFileExists) {
        QVERIFY(QDir().mkpath(configFolder));
        writeBytes(userFile, recordBytes({"User"}));
    }

    const QString folder = programFolder.isEmpty() ? QString() : dir_->filePath(programFolder);
    const SettingsFiles files = SettingsFiles::forProgramFolder(folder);
    // The per-user file is always settings.txt in the Pagewright folder under configHome_,
    // whatever the program folder is.
    QCOMPARE(files.userFile, userFile);
    // The program file is the folder plus "/settings.txt" even when the folder is missing or is a
    // file, and it is empty only when no folder is known.
    const QString programFile = folder.isEmpty() ? QString() : folder + QStringLiteral("/settings.txt");
    QCOMPARE(files.programFile, programFile);
    // This maps a row's place name to the path the test expects; "" maps to an empty path, meaning
    // no file.
    const auto pathOf = [&](const QString& place) {
        return place == QLatin1String("user") ? userFile
               : place == QLatin1String("program") ? programFile
                                                   : QString();
    };
    QCOMPARE(files.readPath(), pathOf(reads));
    QCOMPARE(files.writePath(), pathOf(writes));

    // A first start makes the empty file beside the program; an empty per-user file would
    // hide defaults put beside the program later.
    const Result<SettingsRecord> read = ReadSettings(files);
    // When neither file exists, the read succeeds and makes a file only where writes go to the
    // program folder. In the per-user rows no file appears, so isFile is false and QFileInfo
    // reports size 0.
    if (reads.isEmpty()) {
        QVERIFY2(read.ok(), qPrintable(read.errorText()));
        QCOMPARE(QFileInfo(pathOf(writes)).isFile(), writes == QLatin1String("program"));
        QCOMPARE(QFileInfo(pathOf(writes)).size(), 0);
    }
    const Result<void> written = WriteSettings(files, recordOf(valuesWith(0, QStringLiteral("Home"))));
    // Only the "holder" row fails its read. The write must then fail too: the folder stays a
    // folder, and no per-user file is made, although that is where writes would go.
    if (!read.ok()) {
        // Stored values that cannot be read are not replaced from here either.
        QVERIFY(!written.ok());
        QVERIFY(QFileInfo(programFile).isDir());
        QVERIFY(!QFileInfo::exists(userFile));
        return;
    }
    QVERIFY2(written.ok(), qPrintable(written.errorText()));
    // The written file's first 256 bytes are "Home" filled with blanks.
    QCOMPARE(readBytes(pathOf(writes)).left(256), blankFilled("Home"));
    // Reading back through the same SettingsFiles finds the new record. In the per-user rows this
    // works because the per-user file now exists and is read first.
    QCOMPARE(ReadSettings(files).value().title, QStringLiteral("Home"));
}

// QTEST_GUILESS_MAIN makes only a QCoreApplication, which is enough because these tests use no
// widgets.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settings_file.moc"
