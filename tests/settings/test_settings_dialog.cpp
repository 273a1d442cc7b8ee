// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/settings/settings_dialog.h"
#include "settings_test_util.h"
#include "support/form_invariants.h"
#include "support/modal_run.h"
#include "support/recording_platform.h"
#include "support/test_util.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

using namespace pw;
using namespace pw::test;

namespace {

// The seven boxes in field order.
const QStringList kBoxes = {"txtTitleSettings",      "txtPicLink",     "txtPicURLSettings",
                            "txtWebsiteDescription", "txtURLSettings", "txtEmailDescription",
                            "txtEmailSettings"};

// Every test reaches a box through control<QLineEdit> by its object name, so each lookup goes to
// whichever dialog is passed in rather than to a pointer kept from an earlier dialog.
QLineEdit* box(QWidget& dialog, const QString& name) {
    return control<QLineEdit>(dialog, name);
}

// The name is wrapped as QLatin1String, so only plain ASCII object names such as "cmdOK" and
// "cmdCancel" are passed here.
QPushButton* button(QWidget& dialog, const char* name) {
    return control<QPushButton>(dialog, QLatin1String(name));
}

// The texts come back in kBoxes order, one per box, so the result can be compared directly with a
// seven-entry list such as QStringList(7) for all empty boxes.
QStringList boxTexts(QWidget& dialog) {
    QStringList texts;
    for (const QString& name : kBoxes)
        texts << box(dialog, name)->text();
    return texts;
}

// What edit() returned, in a form a failed comparison can show.
QStringList returned(const std::optional<SettingsRecord>& stored) {
    // An empty optional becomes a one-entry list, so a failed QCOMPARE against seven expected
    // values prints "(nothing)" instead of an empty list.
    return stored ? valuesOf(*stored) : QStringList{QStringLiteral("(nothing)")};
}

} // namespace

// QtTest runs each private slot as a test, and each `_data` slot supplies its rows; init() gives
// every row its own folder, recording platform and settings path.
class TestSettingsDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this before each test row, so every row starts in a new empty folder where
    // path_ names a file that does not exist yet.
    void init();

    void accessKeysMoveFocusToBox_data();
    void accessKeysMoveFocusToBox();
    void boxesHoldAFieldEach_data();
    void boxesHoldAFieldEach();
    void okWithoutEditingRewritesShownValues_data();
    void okWithoutEditingRewritesShownValues();
    void okStoresTypedValuesUntrimmed();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void enterInEveryBoxPressesOK_data();
    void enterInEveryBoxPressesOK();
    void escapeClosesNothing_data();
    void escapeClosesNothing();
    void failedWriteKeepsDialogOpen_data();
    void failedWriteKeepsDialogOpen();
    void valuesFitTheirFieldWhole_data();
    void valuesFitTheirFieldWhole();
    void failedReadKeepsStoredValues_data();
    void failedReadKeepsStoredValues();
    void formHasNoProblems();

private:
    // Each dialog is built over the recording platform, so the tests can count any messages it
    // shows. The tests read the boxes and the message count right after this call, so construction
    // already loads the file at the path.
    std::unique_ptr<SettingsDialog> open(const QString& path) {
        return std::make_unique<SettingsDialog>(platform_->platform(), path);
    }
    // Most tests use the default settings.txt in the row's folder; only the failed-write test
    // passes another path.
    std::unique_ptr<SettingsDialog> open() { return open(path_); }

    // dir_ is replaced in init(), and the old folder is removed along with its previous owner.
    std::unique_ptr<QTemporaryDir> dir_;
    // platform_ collects every message the dialog shows in `messages`, and its `onMessage` hook
    // can run code while a message is shown.
    std::unique_ptr<RecordingPlatform> platform_;
    QString path_;
};

void TestSettingsDialog::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    platform_ = std::make_unique<RecordingPlatform>();
    path_ = dir_->filePath(QStringLiteral("settings.txt"));
}

// Each row name is a label caption in which "&" marks the access key, and the key column holds
// that letter. For example, "D&escription" gives Alt+E for the e-mail description box, because
// plain D is taken by the first Description.
void TestSettingsDialog::accessKeysMoveFocusToBox_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("box");
    const auto row = [](const char* caption, Qt::Key key, const char* box) {
        QTest::newRow(caption) << int(key) << QString::fromLatin1(box);
    };
    row("&Title", Qt::Key_T, "txtTitleSettings");
    row("Picture &Link", Qt::Key_L, "txtPicLink");
    row("&Picture (URL)", Qt::Key_P, "txtPicURLSettings");
    row("&Description", Qt::Key_D, "txtWebsiteDescription");
    row("&Website (URL)", Qt::Key_W, "txtURLSettings");
    row("D&escription", Qt::Key_E, "txtEmailDescription");
    row("E&Mail Address", Qt::Key_M, "txtEmailSettings");
}

// Focus starts on Cancel, so a move to the box shows that the key worked. Because the dialog must
// still be open and nothing is returned, Alt plus a letter only moves focus and presses no button.
void TestSettingsDialog::accessKeysMoveFocusToBox() {
    QFETCH(int, key);
    QFETCH(QString, box);
    auto dialog = open();
    QString focused;
    // This bool hides the member function open() for the rest of the body, which is why the dialog
    // is opened on the line above.
    bool open = false;
    // The lambda runs while edit() holds the dialog open, so every check of the live dialog is
    // made inside it and saved in locals for the checks after it returns.
    const auto stored = runModal(*dialog, &SettingsDialog::edit, [&] {
        QPushButton* cancel = button(*dialog, "cmdCancel");
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key(key), Qt::AltModifier);
        focused = focusName();
        open = dialog->isVisible();
    });
    QCOMPARE(focused, box);
    QVERIFY(open);
    QVERIFY(!stored);
}

// One row per box, named after the box, so a failure shows which field broke its limit.
void TestSettingsDialog::boxesHoldAFieldEach_data() {
    QTest::addColumn<QString>("box");
    for (const QString& name : kBoxes)
        QTest::newRow(qPrintable(name)) << name;
}

// The QFETCH local `box` hides the helper of the same name, so the helper is called as ::box.
void TestSettingsDialog::boxesHoldAFieldEach() {
    QFETCH(QString, box);
    auto dialog = open();
    QLineEdit* edit = ::box(*dialog, box);
    // Typing 257 letters leaves 256 in the box: the 257th key press is refused, and the box never
    // holds more than one field's worth of ASCII.
    QTest::keyClicks(edit, QString(257, QLatin1Char('w')));
    QCOMPARE(edit->text(), QString(256, QLatin1Char('w')));
}

void TestSettingsDialog::okWithoutEditingRewritesShownValues_data() {
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QByteArray>("written");

    // With no file, the boxes show seven empty values, and OK writes 1792 blanks: seven fields of
    // 256 bytes, each filled with blanks.
    QTest::newRow("first opening, no file")
        << false << QByteArray() << QStringList(7) << QByteArray(1792, ' ');
    QTest::newRow("empty file") << true << QByteArray() << QStringList(7) << QByteArray(1792, ' ');
    // The length is given so that exactly these six bytes follow the record; the row checks that
    // they survive the rewrite unchanged.
    const QByteArray tail("\r\nkept", 6);
    // Loading trims only the outer blanks, so "My  links   " is shown as "My  links" with its
    // inner double blank. OK then writes those shown values, not the original bytes, while the
    // tail after the record stays as it was.
    QTest::newRow("stored with blanks, bytes after the record")
        << true
        << recordBytes({"  Home  ", "album.htm", "  photo.jpg", "My  links   ", "links.htm",
                        "Write to us", "  me@example.org  "}) +
               tail
        << QStringList{"Home",      "album.htm",   "photo.jpg",     "My  links",
                       "links.htm", "Write to us", "me@example.org"}
        << recordBytes({"Home", "album.htm", "photo.jpg", "My  links", "links.htm", "Write to us",
                        "me@example.org"}) +
               tail;
}

void TestSettingsDialog::okWithoutEditingRewritesShownValues() {
    QFETCH(bool, fileExists);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, shown);
    QFETCH(QByteArray, written);
    // The "first opening" row writes nothing, so the dialog opens a path where no file exists.
    if (fileExists)
        writeBytes(path_, file);
    auto dialog = open();
    QCOMPARE(boxTexts(*dialog), shown);
    QCOMPARE(readBytes(path_), file); // loading changes nothing, a missing file is made empty
    QString firstFocus;
    bool modal = false;
    // The fourth argument receives whether the dialog was modal while the lambda ran, and the test
    // expects it to be.
    const auto stored = runModal(
        *dialog, &SettingsDialog::edit,
        [&] {
            // Focus is read before anything is clicked, so it shows where edit() puts focus when
            // the dialog opens.
            firstFocus = focusName();
            QTest::mouseClick(button(*dialog, "cmdOK"), Qt::LeftButton);
        },
        &modal);

    QVERIFY(modal);
    QCOMPARE(firstFocus, QStringLiteral("txtTitleSettings"));
    // The bytes match the trimmed record, so OK with no edits still rewrites the file from the
    // boxes.
    QCOMPARE(readBytes(path_), written);
    QCOMPARE(returned(stored), shown);
    // A successful OK shows no message at all.
    QVERIFY(platform_->messages.isEmpty());
}

void TestSettingsDialog::okStoresTypedValuesUntrimmed() {
    // Only the title is stored, so the other six boxes open empty.
    writeBytes(path_, recordBytes({"Old"}));
    auto dialog = open();
    const auto stored = runModal(*dialog, &SettingsDialog::edit, [&] {
        // The box is cleared first because it shows "Old", and keyClicks would add to that text.
        box(*dialog, "txtTitleSettings")->clear();
        QTest::keyClicks(box(*dialog, "txtTitleSettings"), QStringLiteral("  New  title  "));
        // The e-mail box is empty, so its text becomes exactly the typed value, with its leading
        // blanks.
        QTest::keyClicks(box(*dialog, "txtEmailSettings"), QStringLiteral("  me@example.org"));
        // A button's access key clicks it the way a mouse click does, after a short press.
        QTest::keyClick(dialog.get(), Qt::Key_O, Qt::AltModifier);
        // QTRY_VERIFY keeps processing events until the delayed click has closed the dialog;
        // checking at once would still find it open.
        QTRY_VERIFY(!dialog->isVisible());
    });

    // The returned values keep the blanks exactly as typed, inside and around the text; OK does
    // not trim them.
    const QStringList typed = {"  New  title  ", "", "", "", "", "", "  me@example.org"};
    QCOMPARE(returned(stored), typed);
    // The file holds the same untrimmed bytes, in fields 0 and 6, with every other field blank.
    QCOMPARE(readBytes(path_),
             recordBytes({"  New  title  ", {}, {}, {}, {}, {}, "  me@example.org"}));
    // The next opening reads them back without the outer blanks.
    QCOMPARE(boxTexts(*open()), (QStringList{"New  title", "", "", "", "", "", "me@example.org"}));
}

// There are three ways to dismiss the dialog, and none of them may store anything.
void TestSettingsDialog::cancelChangesNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << "click";
    QTest::newRow("Cancel access key") << "alt";
    QTest::newRow("close box") << "close";
}

void TestSettingsDialog::cancelChangesNothing() {
    QFETCH(QString, how);
    // The title is stored with outer blanks, so the box shows "Home", and typing adds to that
    // shown text.
    const QByteArray stored = recordBytes({"  Home  ", "album.htm"});
    writeBytes(path_, stored);
    auto dialog = open();
    const auto result = runModal(*dialog, &SettingsDialog::edit, [&] {
        // The typed text goes after the shown "Home", giving "Home page", and the picture link
        // becomes "album.htmx"; neither may reach the file.
        QTest::keyClicks(box(*dialog, "txtTitleSettings"), QStringLiteral(" page"));
        QTest::keyClicks(box(*dialog, "txtPicLink"), QStringLiteral("x"));
        if (how == QLatin1String("click"))
            QTest::mouseClick(button(*dialog, "cmdCancel"), Qt::LeftButton);
        else if (how == QLatin1String("alt"))
            QTest::keyClick(dialog.get(), Qt::Key_C, Qt::AltModifier);
        else
            QVERIFY(dialog->close());
        // Both key-driven dismissals may close the dialog after a delay, so the test waits rather
        // than checking once.
        QTRY_VERIFY(!dialog->isVisible());
    });

    // Nothing is returned, the file bytes are unchanged, and a new dialog shows the stored values
    // trimmed, without the typed text.
    QVERIFY(!result);
    QCOMPARE(readBytes(path_), stored);
    QCOMPARE(boxTexts(*open()), (QStringList{"Home", "album.htm", "", "", "", "", ""}));
}

// There are fourteen rows: Return and the keypad Enter for each of the seven boxes.
void TestSettingsDialog::enterInEveryBoxPressesOK_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("key");
    for (int i = 0; i < kBoxes.size(); ++i) {
        QTest::addRow("%s Return", qPrintable(kBoxes[i])) << i << int(Qt::Key_Return);
        QTest::addRow("%s Enter", qPrintable(kBoxes[i])) << i << int(Qt::Key_Enter);
    }
}

// Pressing either key in any box acts as OK. The returned values and the file hold "typed" only at
// that box's index, with every other field empty or blank, because no file existed before.
void TestSettingsDialog::enterInEveryBoxPressesOK() {
    QFETCH(int, index);
    QFETCH(int, key);
    auto dialog = open();
    const auto stored = runModal(*dialog, &SettingsDialog::edit, [&] {
        QLineEdit* edit = box(*dialog, kBoxes[index]);
        // Focus is put in the box before typing, as a user's would be, so the key press comes from
        // the focused box.
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("typed"));
        QTest::keyClick(edit, Qt::Key(key));
    });

    QCOMPARE(returned(stored), valuesWith(index, QStringLiteral("typed")));
    // The list starts as kSettingsFieldCount empty byte arrays, and only the edited field is set
    // before it is turned into the expected record.
    QList<QByteArray> fields(kSettingsFieldCount);
    fields[index] = "typed";
    QCOMPARE(readBytes(path_), recordBytes(fields));
}

// The rows cover the seven boxes and both buttons, so Escape is tried from every place focus can
// be.
void TestSettingsDialog::escapeClosesNothing_data() {
    QTest::addColumn<QString>("focus");
    for (const QString& name : kBoxes + QStringList{"cmdOK", "cmdCancel"})
        QTest::newRow(qPrintable(name)) << name;
}

// Escape must not close the dialog from any focus position. The typed text stays in its box, the
// file keeps its bytes, and edit() returns nothing.
void TestSettingsDialog::escapeClosesNothing() {
    QFETCH(QString, focus);
    const QByteArray stored = recordBytes({"Home"});
    writeBytes(path_, stored);
    auto dialog = open();
    bool open = false;
    QStringList shown;
    const auto result = runModal(*dialog, &SettingsDialog::edit, [&] {
        QTest::keyClicks(box(*dialog, "txtPicLink"), QStringLiteral("typed"));
        // The row name is looked up among all child widgets, so the same code finds both boxes and
        // buttons.
        auto* target = dialog->findChild<QWidget*>(focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        // The visibility and box texts are read inside the lambda, right after Escape, while the
        // dialog is still modal.
        open = dialog->isVisible();
        shown = boxTexts(*dialog);
    });

    QVERIFY(open);
    QCOMPARE(shown, (QStringList{"Home", "typed", "", "", "", "", ""}));
    QCOMPARE(readBytes(path_), stored);
    QVERIFY(!result);
}

void TestSettingsDialog::failedWriteKeepsDialogOpen_data() {
    QTest::addColumn<QString>("relative");
    // The count is the number of messages shown while loading.
    QTest::addColumn<int>("shownAtLoad"); // the file error of a file that is there but unreadable
    // A missing parent folder gives nothing to read and no message at load, while a folder at the
    // settings path is an unreadable file and gives one.
    QTest::newRow("folder that does not exist") << "missing/settings.txt" << 0;
    QTest::newRow("folder at the settings path") << "folder" << 1;
}

void TestSettingsDialog::failedWriteKeepsDialogOpen() {
    QFETCH(QString, relative);
    QFETCH(int, shownAtLoad);
    // The folder is made for every row. In the first row it is just there, and the test later
    // checks that the write did not replace it.
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("folder")));
    auto dialog = open(dir_->filePath(relative));
    QCOMPARE(platform_->messages.size(), shownAtLoad);
    // The load message is cleared, so the later count of 1 counts only the failed OK.
    platform_->messages.clear();
    bool visibleDuringMessage = false;
    // The hook runs while the message is shown, so it records whether the dialog was still visible
    // then, before anything hides it.
    platform_->onMessage = [&](const Message&) { visibleDuringMessage = dialog->isVisible(); };
    bool openAfterMessage = false;
    QStringList shown;
    const auto stored = runModal(*dialog, &SettingsDialog::edit, [&] {
        // The leading blanks are typed on purpose: after the failed write the box must still hold
        // "  Home" exactly, untrimmed.
        QTest::keyClicks(box(*dialog, "txtTitleSettings"), QStringLiteral("  Home"));
        QTest::keyClicks(box(*dialog, "txtEmailSettings"), QStringLiteral("me"));
        // Return in a box presses OK, as the Enter test shows, and the write then fails.
        QTest::keyClick(box(*dialog, "txtTitleSettings"), Qt::Key_Return);
        openAfterMessage = dialog->isVisible();
        shown = boxTexts(*dialog);
        // Cancel still closes it afterwards.
        button(*dialog, "cmdCancel")->click();
    });

    // Only one message comes from the failed OK: a fixed text and title, an Ok button, no icon,
    // and a non-empty detail.
    QCOMPARE(platform_->messages.size(), 1);
    const Message& message = platform_->messages.first().message;
    QCOMPARE(message.text, QStringLiteral("There was a file error."));
    QCOMPARE(message.title, QStringLiteral("File Error"));
    QCOMPARE(message.buttons, MsgButtons::Ok);
    QCOMPARE(message.icon, MsgIcon::None);
    QVERIFY(!message.detail.isEmpty());
    QVERIFY(visibleDuringMessage);
    QVERIFY(openAfterMessage);
    QCOMPARE(shown, (QStringList{"  Home", "", "", "", "", "", "me"}));
    QVERIFY(!stored);
    // The failed write left the folder as a folder and did not create the missing parent folder.
    QVERIFY(QFileInfo(dir_->filePath(QStringLiteral("folder"))).isDir());
    QVERIFY(!QFileInfo::exists(dir_->filePath(QStringLiteral("missing"))));
}

void TestSettingsDialog::valuesFitTheirFieldWhole_data() {
    // The row decides how the text gets into the title box.
    QTest::addColumn<QString>("how");   // "type", "paste" (Ctrl+V) or "file"
    QTest::addColumn<QString>("input"); // typed, on the clipboard, or the file's Title field
    QTest::addColumn<QString>("shown"); // the Title box afterwards
    QTest::addColumn<bool>("stored");   // OK stores it; else OK refuses with a message

    // The é takes two UTF-8 bytes, so 128 of them fill the 256-byte field: of 200 typed, 128
    // remain.
    const QString e = QStringLiteral("\u00E9");    // two bytes in UTF-8
    const QString euro = QStringLiteral("\u20AC"); // three
    QTest::newRow("typing two-byte letters stops at 256 bytes")
        << "type" << e.repeated(200) << e.repeated(128) << true;
    // 86 euro signs would take 258 bytes, so the 86th is refused at 255 bytes. "a" then fits at
    // 256 bytes, and "b" is refused.
    QTest::newRow("typing three-byte letters, then one byte fits")
        << "type" << euro.repeated(86) + "ab" << euro.repeated(85) + "a" << true;
    QTest::newRow("typing ASCII stops at 256 characters")
        << "type" << QString(300, QLatin1Char('w')) << QString(256, QLatin1Char('w')) << true;
    // 129 copies of é need 258 bytes, so the whole paste is refused and the box stays empty
    // instead of holding a cut part.
    QTest::newRow("pasting what does not fit is refused whole")
        << "paste" << e.repeated(129) << QString() << true;
    // 126 copies of é are 252 bytes. The "\r\n" pair becomes one blank, so " x" brings the value
    // to 254 bytes, which fits.
    QTest::newRow("pasting what fits, line breaks become blanks")
        << "paste" << e.repeated(126) + "\r\nx" << e.repeated(126) + " x" << true;
    // In Windows-1252 each é is one byte, so 256 of them fill the field in the file. As UTF-8 they
    // need 512 bytes, so the box shows them whole, but OK refuses with a message naming Title.
    QTest::newRow("a Windows-1252 value too long as UTF-8 is shown whole, not stored")
        << "file" << e.repeated(256) << e.repeated(256) << false;
    // 100 copies of é and one euro sign take 203 UTF-8 bytes, so the value read from Windows-1252
    // can be stored.
    QTest::newRow("a Windows-1252 value that fits as UTF-8")
        << "file" << e.repeated(100) + "\u20AC" << e.repeated(100) + "\u20AC" << true;
}

void TestSettingsDialog::valuesFitTheirFieldWhole() {
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, shown);
    QFETCH(bool, stored);
    // Only "file" rows write the file beforehand, and the picture link is set to "link" so the
    // record is not all blank after the title.
    if (how == QLatin1String("file")) {
        QByteArray field;
        for (const QChar c : input) // the test's letters are all in Windows-1252
            field += c == QChar(0x20AC) ? '\x80' : char(c.unicode());
        writeBytes(path_, recordBytes({field, "link"}));
    }
    // The bytes are kept so a refused OK can be shown to leave the file unchanged. With no file,
    // as in the type and paste rows, they are empty.
    const QByteArray fileBefore = QFile::exists(path_) ? readBytes(path_) : QByteArray();
    auto dialog = open();
    QLineEdit* title = box(*dialog, "txtTitleSettings");
    QString shownBeforeOK;
    bool openAfterOK = false;
    QString focusAfterOK;
    const auto result = runModal(*dialog, &SettingsDialog::edit, [&] {
        title->setFocus();
        if (how == QLatin1String("type")) {
            // As a keyboard types them: one key event per letter, whatever its key.
            for (const QChar c : input)
                QTest::sendKeyEvent(QTest::Click, title, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        } else if (how == QLatin1String("paste")) {
            // The text is put on the clipboard, and Ctrl+V, QLineEdit's paste shortcut, inserts it
            // as one edit, so the box's limit applies to the paste as a whole.
            QApplication::clipboard()->setText(input);
            QTest::keyClick(title, Qt::Key_V, Qt::ControlModifier);
        }
        // The text is saved before OK, so the "shown" column checks the box's own limit apart from
        // what OK does.
        shownBeforeOK = title->text();
        // click() presses the button at once, without the short press delay of an access key, so
        // the dialog's state can be read right after.
        button(*dialog, "cmdOK")->click();
        openAfterOK = dialog->isVisible();
        focusAfterOK = focusName();
    });

    QCOMPARE(shownBeforeOK, shown);
    if (stored) {
        QVERIFY(platform_->messages.isEmpty());
        // The first returned value is the title, and it must equal what the box showed.
        QCOMPARE(returned(result).value(0), shown);
        // Read back whole: nothing was cut on the way to the file.
        QCOMPARE(ReadSettings(path_).value().title, shown);
    } else {
        // When OK refuses, one message naming Title is shown, the dialog stays open, focus returns
        // to the title box, nothing is returned, and the file bytes are unchanged.
        QCOMPARE(platform_->messages.size(), 1);
        QVERIFY2(platform_->messages[0].message.text.contains(QStringLiteral("Title")),
                 qPrintable(platform_->messages[0].message.text));
        QVERIFY(openAfterOK);
        QCOMPARE(focusAfterOK, QStringLiteral("txtTitleSettings"));
        QVERIFY(!result);
        QCOMPARE(readBytes(path_), fileBefore);
    }
}

// The stored values are unreadable while the dialog loads (a transient fault) and readable
// again by OK: OK must not put the boxes' values, blank or typed, in their place.
void TestSettingsDialog::failedReadKeepsStoredValues_data() {
    QTest::addColumn<QString>("atLoad");
    QTest::addColumn<bool>("typeEveryField");
    QTest::addColumn<QString>("reason");
    // A folder at the path, with nothing typed, checks that even blank boxes are not written over
    // the record; the reason text is the one the read error gives for a folder.
    QTest::newRow("a folder at load, nothing typed") << "folder" << false << "it is a folder";
    // A FIFO, with every box typed into, checks the same for typed values; its read error says it
    // is not a regular file.
    QTest::newRow("a FIFO at load, every field typed") << "fifo" << true << "not a regular file";
}

void TestSettingsDialog::failedReadKeepsStoredValues() {
    QFETCH(QString, atLoad);
    QFETCH(bool, typeEveryField);
    QFETCH(QString, reason);
    // mkfifo returns 0 on success, and 0644 lets the owner read and write the FIFO.
    if (atLoad == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path_));
    else
        QVERIFY(::mkfifo(QFile::encodeName(path_).constData(), 0644) == 0);
    // The load fails, so the dialog shows one file-error message and opens with all seven boxes
    // empty.
    auto dialog = open();
    QCOMPARE(platform_->messages.size(), 1);
    QCOMPARE(platform_->messages[0].message.text, QStringLiteral("There was a file error."));
    QVERIFY2(platform_->messages[0].message.detail.contains(reason),
             qPrintable(platform_->messages[0].message.detail));
    QCOMPARE(boxTexts(*dialog), QStringList(7));
    // The obstacle is removed: rmdir for a folder, or QFile::remove for the FIFO when rmdir fails.
    QVERIFY(QDir().rmdir(path_) || QFile::remove(path_));
    // A valid record is put in place after the load and before OK.
    const QByteArray stored = recordBytes(
        {"Home", "album.htm", "photo.jpg", "Links", "links.htm", "Write to us", "me@example.org"});
    writeBytes(path_, stored);
    bool openAfterOK = false;
    const auto result = runModal(*dialog, &SettingsDialog::edit, [&] {
        if (typeEveryField) {
            for (const QString& name : kBoxes)
                QTest::keyClicks(box(*dialog, name), QStringLiteral("typed"));
        }
        // OK must refuse, because the values were never read. The second message carries the
        // load's reason, even though the file is readable by then.
        QTest::mouseClick(button(*dialog, "cmdOK"), Qt::LeftButton);
        openAfterOK = dialog->isVisible();
    });

    QVERIFY(openAfterOK);
    QVERIFY(!result);
    // The record written after the load is unchanged, and a new dialog reads and shows all seven
    // of its values.
    QCOMPARE(readBytes(path_), stored);
    QCOMPARE(platform_->messages.size(), 2);
    QCOMPARE(platform_->messages[1].message.title, QStringLiteral("File Error"));
    QVERIFY2(platform_->messages[1].message.detail.contains(reason),
             qPrintable(platform_->messages[1].message.detail));
    QCOMPARE(boxTexts(*open()), (QStringList{"Home", "album.htm", "photo.jpg", "Links", "links.htm",
                                             "Write to us", "me@example.org"}));
}

// The dialog is shown and the test waits until it is exposed, so the form is checked with real
// geometry. Its object name and the problems found against SettingsDialog::formTable() are then
// checked, and all problems are joined into the failure text.
void TestSettingsDialog::formHasNoProblems() {
    auto dialog = open();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QCOMPARE(dialog->objectName(), QStringLiteral("frmSetting"));
    const QStringList problems = formProblems(dialog.get(), SettingsDialog::formTable());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

// QTEST_MAIN makes the QApplication these widget tests need and runs every slot. The .moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSettingsDialog)
#include "test_settings_dialog.moc"
