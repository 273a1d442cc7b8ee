// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_test_util.h"

#include "support/test_util.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStringEncoder>
#include <QTest>

#include <functional>
#include <sys/stat.h>

using namespace pw;
using namespace pw::test;

namespace {

// The values are the File menu item indexes checked in the form tests, so trigger(Save) fires
// mnuTextFileItem2.
enum Item { New = 0, Open = 1, Save = 2, SaveAs = 3, Print = 4, Exit = 5 };

// The padded title shows that loading trims it; the record has seven fields and no text field.
const QByteArray kSettings =
    settingsBytes({"  Default Title  ", "deflink.htm", "defpic.jpg", "Default Links", "default.htm",
                   "Default Mail", "me@example.com"});
// What the boxes hold after loading kSettings: the trimmed title, an empty text box, then the six
// other fields as stored.
const QStringList kDefaults = {"Default Title", "",
                               "deflink.htm",   "defpic.jpg",
                               "Default Links", "default.htm",
                               "Default Mail",  "me@example.com"};
const QStringList kPageA = {"Page A",  "Text A", "a-link.htm", "a.jpg",
                            "A links", "a.htm",  "Mail A",     "a@example.com"};
// Page B has quotes inside its text and several empty fields, so quoting and empty lines are
// exercised in the file.
const QStringList kPageB = {"Page B", "Text \"B\"", "", "b.jpg", "", "b.htm", "", ""};

// The expected messages use the "text | title | buttons | icon" form that messages() builds.
const QString kSaveQuestion = QStringLiteral("Save the file? | Save | YesNoCancel | Question");
const QString kExitQuestion =
    QStringLiteral("Save file before exiting? | Save File? | YesNoCancel | Question");
const QString kFileError = QStringLiteral("There was a file error. | File Error | Ok | None");
// The path is inserted as given, so callers pass the same string the window was given.
QString savedMessage(const QString& path) {
    return QStringLiteral("Saved As HTML Text to %1 | Saved As Text | Ok | None").arg(path);
}
QString title(const QString& path) {
    return QStringLiteral("Pagewright - ") + path;
}
const QString kUntitled = QStringLiteral("Pagewright - Untitled");

// Each message as "text | title | buttons | icon", marked when the hourglass was showing.
QStringList messages(const RecordingPlatform& desktop) {
    QStringList out;
    for (const auto& asked : desktop.messages) {
        const Message& m = asked.message;
        // Buttons other than Ok and YesCancel print as YesNoCancel, and icons other than None and
        // Question print as Information.
        out << QStringLiteral("%1 | %2 | %3 | %4%5")
                   .arg(m.text, m.title,
                        m.buttons == MsgButtons::Ok          ? QStringLiteral("Ok")
                        : m.buttons == MsgButtons::YesCancel ? QStringLiteral("YesCancel")
                                                             : QStringLiteral("YesNoCancel"),
                        m.icon == MsgIcon::None       ? QStringLiteral("None")
                        : m.icon == MsgIcon::Question ? QStringLiteral("Question")
                                                      : QStringLiteral("Information"),
                        asked.waitCursorShown ? QStringLiteral(" | HOURGLASS") : QString());
    }
    return out;
}

// Gives the detail text of the last message, or an empty string when none was shown. Tests search
// it for a failure reason that the summary line does not include.
QString lastDetail(const RecordingPlatform& desktop) {
    return desktop.messages.isEmpty() ? QString() : desktop.messages.last().message.detail;
}

// A page details window over default settings, with helpers for the usual starting points.
struct Page : PageWindow {
    // Every Page starts from kSettings and checks that loading gave kDefaults, so later
    // comparisons with kDefaults start from a known state.
    Page() : PageWindow(kSettings) { QVERIFY(boxTexts() == kDefaults); }

    // Empty while the page is untitled.
    QString fileName() const { return window->currentFile(); }
    QLineEdit* box(const char* name) const { return window->findChild<QLineEdit*>(name); }

    // Page A saved through Save As under path: unmodified, titled with the path.
    void savedAs(const QStringList& fields, const QString& path) {
        // fill() marks the page modified, Save As takes the scripted path, and forget() then
        // checks that the path was used and clears the record.
        fill(fields);
        desktop.fileAnswers = {path};
        trigger(SaveAs);
        forget();
    }
    // A file with the given page opened through Open: modified, titled with the path.
    void opened(const QStringList& fields, const QString& path) {
        writeBytes(path, pageFileBytes(fields));
        // Clearing the flag first keeps Open from asking to save, since no answer is scripted for
        // that question and forget() would count the message as unscripted.
        window->setModified(false);
        desktop.fileAnswers = {path};
        trigger(Open);
        forget();
    }
    // Starts the record afresh, so a test sees only what its own command did.
    void forget() {
        // Fails when an earlier step left a scripted answer unused or asked something unscripted,
        // before the logs are wiped. endProgramCalls and the printer records are left as they are.
        QVERIFY(desktop.fileAnswers.isEmpty() && desktop.answers.isEmpty());
        QCOMPARE(desktop.unscriptedMessages + desktop.unscriptedDialogs, 0);
        desktop.messages.clear();
        desktop.dialogs.clear();
        desktop.waitCursorChanges = 0;
    }
    // Every scripted answer was used, nothing unscripted was asked, the pointer is back.
    void checkScriptUsed() const {
        QVERIFY(desktop.answers.isEmpty());
        QVERIFY(desktop.fileAnswers.isEmpty());
        QCOMPARE(desktop.unscriptedMessages, 0);
        QCOMPARE(desktop.unscriptedDialogs, 0);
        // The wait cursor must be off again after every command.
        QVERIFY(!desktop.waitCursor);
    }
};

QByteArray bytesOf(const QString& path) {
    // The marker keeps a missing file apart from an empty one in byte comparisons.
    return QFile::exists(path) ? readBytes(path) : QByteArray("<missing>");
}

// A way a page details file may be stored: the bytes of a text in that encoding.
struct StoredSample {
    const char* name;
    std::function<QByteArray(const QString&)> encode;
    QStringList fields;
};

QByteArray encodedBy(const char* charset, const QString& text) {
    QStringEncoder encoder(charset);
    return encoder.encode(text);
}

// Windows-1252 by hand: Latin-1 less 0x80..0x9F, where the euro sign is; the five bytes the
// code page leaves undefined are those C1 controls.
QByteArray windows1252(const QString& text) {
    QByteArray bytes;
    // Only characters up to U+00FF and the euro sign map correctly here; char() keeps the low byte
    // of anything else. The cp1252 sample keeps to those characters.
    for (const QChar c : text)
        bytes += c.unicode() == 0x20AC ? '\x80' : char(c.unicode());
    return bytes;
}

QList<StoredSample> pageSamples() {
    // Builds an encoder that puts the given mark bytes before the text encoded in charset. mark
    // and charset are captured by value, so the returned function outlives this call.
    const auto withMark = [](QByteArray mark, const char* charset) {
        return [mark, charset](const QString& text) { return mark + encodedBy(charset, text); };
    };
    // The Unicode sample holds inner quotes, an embedded newline, empty fields and a character
    // beyond U+FFFF, which UTF-16 stores as a surrogate pair.
    const QStringList unicode = {QStringLiteral(u"Caf\u00E9 \u65E5\u672C"),
                                 QStringLiteral("Text \"B\""),  QString(), QStringLiteral("b.jpg"),
                                 QStringLiteral("one\ntwo"),     QStringLiteral("b.htm"),
                                 QString(),                      QStringLiteral("\U0001F600")};
    // The UTF-8 bytes of an "e" with acute accent in a file that is not UTF-8 are two
    // Windows-1252 characters, and stay those two bytes.
    const QStringList cp1252 = {QStringLiteral(u"Caf\u00E9 \u20AC"),
                                QStringLiteral(u"\u00C3\u00A9"),
                                QStringLiteral(u"\u0081\u008D\u008F\u0090\u009D"),
                                QString(), QString(), QString(), QString(), QStringLiteral("x")};
    // Each sample pairs an encoding function with fields that the encoding can hold.
    return {
        {"UTF-8", [](const QString& text) { return text.toUtf8(); }, unicode},
        {"UTF-8 with byte-order mark", withMark("\xEF\xBB\xBF", "UTF-8"), unicode},
        {"UTF-16 LE", withMark("\xFF\xFE", "UTF-16LE"), unicode},
        {"UTF-16 BE", withMark("\xFE\xFF", "UTF-16BE"), unicode},
        {"Windows-1252", windows1252, cp1252},
    };
}

// The file's text: each field between quotes, each line ended by lineEnd but the last, which
// ends with it only when final is set.
QString pageText(const QStringList& fields, const QString& lineEnd, bool final) {
    QString text;
    for (const QString& field : fields)
        text += QLatin1Char('"') + field + QLatin1Char('"') + lineEnd;
    // For example, fields {"a", "b"} with "\r" and final false give "a" in quotes, CR, then "b" in
    // quotes; chopped() drops only the last line end.
    return final ? text : text.chopped(lineEnd.size());
}

} // namespace

class TestPageDetailsCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void newOnUnmodifiedPageResetsToDefaults();
    void newOnModifiedPageYesSavesAndKeepsThePage_data();
    void newOnModifiedPageYesSavesAndKeepsThePage();
    void newOnModifiedPageNoResetsAndForgetsTheName();
    void unreadableDefaultsAreReportedAndThePageStillResets_data();
    void unreadableDefaultsAreReportedAndThePageStillResets();
    void newOrOpenOnModifiedPageCancelChangesNothing_data();
    void newOrOpenOnModifiedPageCancelChangesNothing();

    void openReadsThePage();
    void openOnModifiedPageNoResetsBeforeTheDialog();
    void openOnModifiedPageYesSavesThenOpens();
    void openCancelledReadsNothing_data();
    void openCancelledReadsNothing();
    void openOfAMissingNameChangesNothing();
    void openFailureChangesNothing_data();
    void openFailureChangesNothing();
    void openOffersAnInterruptedSavesCopy_data();
    void openOffersAnInterruptedSavesCopy();
    void openAppliesTheBoxLimitsAndEncodings();
    void pageRoundTripsThroughTheWindow();
    void openSaveGivesTheSameBytes_data();
    void openSaveGivesTheSameBytes();
    void characterTheEncodingCannotHold_data();
    void characterTheEncodingCannotHold();
    void newPageIsUtf8WithCrLf();

    void saveWritesTheOpenedFileWithoutADialog();
    void saveOfANeverSavedPageAsksForAName_data();
    void saveOfANeverSavedPageAsksForAName();
    void saveDialogAsksBeforeReplacingAnotherFile_data();
    void saveDialogAsksBeforeReplacingAnotherFile();
    void saveAsCancelledWritesNothing();
    void saveFailureKeepsTheOldFile_data();
    void saveFailureKeepsTheOldFile();
    void pastedLineBreaksDoNotStopSaving_data();
    void pastedLineBreaksDoNotStopSaving();

    void print_data();
    void print();

    void exitPrompt_data();
    void exitPrompt();
    void exitAfterNoAsksNoMore();
};

// ---------------------------------------------------------------------------------------------
// New

void TestPageDetailsCommands::newOnUnmodifiedPageResetsToDefaults() {
    Page page;
    const QString path = page.path("a.txt");
    page.savedAs(kPageA, path);
    QCOMPARE(page.fileName(), path);
    QVERIFY(!page.window->isModified());

    // New on an unmodified page asks nothing, reloads the defaults, forgets the file name and
    // leaves a.txt as it was saved.
    page.trigger(New);
    QCOMPARE(page.boxTexts(), kDefaults);
    QCOMPARE(page.fileName(), QString());
    QCOMPARE(page.window->windowTitle(), kUntitled);
    QVERIFY(!page.window->isModified());
    QCOMPARE(messages(page.desktop), QStringList());
    QVERIFY(page.desktop.dialogs.isEmpty());
    QCOMPARE(bytesOf(path), pageFileBytes(kPageA));
    page.checkScriptUsed();
}

void TestPageDetailsCommands::newOnModifiedPageYesSavesAndKeepsThePage_data() {
    QTest::addColumn<bool>("savedBefore");
    QTest::newRow("saved before: no dialog") << true;
    QTest::newRow("never saved: the save dialog asks") << false;
}

// A page saved before is written again without a dialog; a never-saved page asks for a name first.
// Either way, Yes saves and New stops there, keeping the edited page on screen instead of
// resetting it.
void TestPageDetailsCommands::newOnModifiedPageYesSavesAndKeepsThePage() {
    QFETCH(bool, savedBefore);
    Page page;
    const QString path = page.path("a.txt");
    if (savedBefore)
        page.savedAs(kPageA, path);
    else
        page.fill(kPageA);
    page.box("txtTitle")->setText(QStringLiteral("Changed"));
    QStringList edited = kPageA;
    edited[0] = QStringLiteral("Changed");

    // Scripted answers are taken in the order the window asks.
    page.desktop.answers = {MsgAnswer::Yes};
    if (!savedBefore)
        page.desktop.fileAnswers = {path};
    page.trigger(New);

    QCOMPARE(messages(page.desktop), QStringList({kSaveQuestion, savedMessage(path)}));
    QCOMPARE(page.desktop.dialogs.size(), savedBefore ? 0 : 1);
    QCOMPARE(bytesOf(path), pageFileBytes(edited));
    QCOMPARE(page.boxTexts(), edited);
    QVERIFY(!page.window->isModified());
    QCOMPARE(page.fileName(), path);
    QCOMPARE(page.window->windowTitle(), title(path));
    page.checkScriptUsed();

    // The page stayed; a second New resets it without asking.
    page.forget();
    page.trigger(New);
    QCOMPARE(page.boxTexts(), kDefaults);
    QVERIFY(page.desktop.messages.isEmpty());
    page.checkScriptUsed();
}

void TestPageDetailsCommands::newOnModifiedPageNoResetsAndForgetsTheName() {
    Page page;
    const QString path = page.path("a.txt");
    page.savedAs(kPageA, path);
    page.box("txtWebText")->setText(QStringLiteral("unsaved edit"));

    // No drops the edit, resets to defaults and forgets a.txt, which keeps its saved bytes.
    page.desktop.answers = {MsgAnswer::No};
    page.trigger(New);
    QCOMPARE(messages(page.desktop), QStringList({kSaveQuestion}));
    QCOMPARE(page.boxTexts(), kDefaults);
    QVERIFY(!page.window->isModified());
    QCOMPARE(page.window->windowTitle(), kUntitled);
    QCOMPARE(page.fileName(), QString());
    QCOMPARE(bytesOf(path), pageFileBytes(kPageA));
    page.checkScriptUsed();

    // The reset page is untitled: Save asks for a name instead of overwriting a.txt.
    page.forget();
    // A cancelled file answer proves that Save opened a dialog rather than writing a.txt.
    page.desktop.fileAnswers = {std::nullopt};
    page.trigger(Save);
    QCOMPARE(page.desktop.dialogs.size(), 1);
    QCOMPARE(bytesOf(path), pageFileBytes(kPageA));
    page.checkScriptUsed();
}

void TestPageDetailsCommands::unreadableDefaultsAreReportedAndThePageStillResets_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("modified");
    QTest::newRow("New") << int(New) << false;
    QTest::newRow("New on a modified page, answered No") << int(New) << true;
    QTest::newRow("Open on a modified page, answered No") << int(Open) << true;
}

// Defaults that cannot be read leave an empty new page and are reported; a command that
// reset the page on the way (Open after No) still goes on.
void TestPageDetailsCommands::unreadableDefaultsAreReportedAndThePageStillResets() {
    QFETCH(int, item);
    QFETCH(bool, modified);
    Page page;
    const QString path = page.path("a.txt");
    page.savedAs(kPageA, path);
    // The row's flag decides whether the save question comes first.
    page.window->setModified(modified);
    // A folder in place of the settings file makes reading the defaults fail while the path still
    // exists.
    QVERIFY(QFile::remove(page.settingsPath()) && QDir().mkdir(page.settingsPath()));
    const QString b = page.path("b.txt");
    writeBytes(b, pageFileBytes(kPageB));

    if (modified)
        page.desktop.answers = {MsgAnswer::No};
    if (item == Open)
        page.desktop.fileAnswers = {b};
    page.trigger(item);

    // The file error follows the save question when one was asked, and its detail must name
    // settings.txt.
    QStringList expected = {kFileError};
    if (modified)
        expected.prepend(kSaveQuestion);
    QCOMPARE(messages(page.desktop), expected);
    QVERIFY2(lastDetail(page.desktop).contains(QStringLiteral("settings.txt")),
             qPrintable(lastDetail(page.desktop)));
    // New leaves all eight boxes empty, while Open goes on to read b.txt and shows page B.
    QCOMPARE(page.boxTexts(), item == Open ? kPageB : QStringList(8, QString()));
    QCOMPARE(page.fileName(), item == Open ? b : QString());
    QCOMPARE(page.window->windowTitle(), item == Open ? title(b) : kUntitled);
    // Only the Open row ends modified, because an opened page counts as modified.
    QCOMPARE(page.window->isModified(), item == Open);
    QCOMPARE(bytesOf(path), pageFileBytes(kPageA));
    page.checkScriptUsed();
}

// In every row the command stops before doing anything: either Cancel at the question, or Yes
// followed by a cancelled Save dialog. The Open dialog never appears.
void TestPageDetailsCommands::newOrOpenOnModifiedPageCancelChangesNothing_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("savedBefore");
    QTest::addColumn<MsgAnswer>("answer");
    // The Save dialog's answer for the Yes rows; every row here cancels it.
    QTest::addColumn<std::optional<QString>>("saveDialog");
    QTest::addColumn<QStringList>("expectedMessages");
    const QStringList question = {kSaveQuestion};
    QTest::newRow("New, Cancel") << int(New) << true << MsgAnswer::Cancel
                                 << std::optional<QString>() << question;
    QTest::newRow("Open, Cancel: no open dialog")
        << int(Open) << true << MsgAnswer::Cancel << std::optional<QString>() << question;
    QTest::newRow("New, Yes, save dialog cancelled")
        << int(New) << false << MsgAnswer::Yes << std::optional<QString>() << question;
    QTest::newRow("Open, Yes, save dialog cancelled: no open dialog")
        << int(Open) << false << MsgAnswer::Yes << std::optional<QString>() << question;
}

void TestPageDetailsCommands::newOrOpenOnModifiedPageCancelChangesNothing() {
    QFETCH(int, item);
    QFETCH(bool, savedBefore);
    QFETCH(MsgAnswer, answer);
    QFETCH(std::optional<QString>, saveDialog);
    QFETCH(QStringList, expectedMessages);
    Page page;
    const QString path = page.path("a.txt");
    if (savedBefore)
        page.savedAs(kPageA, path);
    else
        page.fill(kPageA);
    page.box("txtEMail")->setText(QStringLiteral("edited@example.com"));
    const QStringList before = page.boxTexts();
    const QString titleBefore = page.window->windowTitle();
    const QString nameBefore = page.fileName();
    const QByteArray fileBefore = bytesOf(path);

    page.desktop.answers = {answer};
    if (answer == MsgAnswer::Yes)
        page.desktop.fileAnswers = {saveDialog};
    page.trigger(item);

    QCOMPARE(messages(page.desktop), expectedMessages);
    // Yes opens exactly one dialog, the Save dialog; Cancel opens none.
    QCOMPARE(page.desktop.dialogs.size(), answer == MsgAnswer::Yes ? 1 : 0);
    if (!page.desktop.dialogs.isEmpty())
        QCOMPARE(page.desktop.dialogs[0].kind, FileDialogKind::Save);
    QCOMPARE(page.boxTexts(), before);
    QVERIFY(page.window->isModified());
    QCOMPARE(page.window->windowTitle(), titleBefore);
    QCOMPARE(page.fileName(), nameBefore);
    QCOMPARE(bytesOf(path), fileBefore);
    page.checkScriptUsed();
}

// ---------------------------------------------------------------------------------------------
// Open

void TestPageDetailsCommands::openReadsThePage() {
    Page page;
    const QString path = page.path("b.txt");
    writeBytes(path, pageFileBytes(kPageB));
    page.desktop.fileAnswers = {path};
    page.trigger(Open);

    // With no current file the Open dialog starts from an empty name.
    QCOMPARE(page.desktop.dialogs.size(), 1);
    QCOMPARE(page.desktop.dialogs[0].kind, FileDialogKind::Open);
    QCOMPARE(page.desktop.dialogs[0].startName, QString());
    QCOMPARE(page.boxTexts(), kPageB);
    QCOMPARE(page.window->windowTitle(), title(path));
    QCOMPARE(page.fileName(), path);
    QVERIFY(page.window->isModified());
    QVERIFY(page.desktop.messages.isEmpty());
    // The wait cursor is turned on and off once around reading the file.
    QCOMPARE(page.desktop.waitCursorChanges, 2);
    page.checkScriptUsed();

    // Opened counts as modified: New asks first. The next dialog starts from the file.
    page.forget();
    page.desktop.answers = {MsgAnswer::Cancel};
    page.trigger(New);
    QCOMPARE(messages(page.desktop), QStringList({kSaveQuestion}));
    page.forget();
    page.desktop.answers = {MsgAnswer::Cancel};
    // With the flag cleared, Open asks nothing, so the scripted Cancel goes unused and is dropped
    // at the end.
    page.window->setModified(false);
    page.desktop.fileAnswers = {std::nullopt};
    page.trigger(Open);
    // The next dialog starts from the file just opened and offers txt as the default extension.
    QCOMPARE(page.desktop.dialogs[0].startName, path);
    QCOMPARE(page.desktop.dialogs[0].defaultExt, QStringLiteral("txt"));
    page.desktop.answers.clear();
}

void TestPageDetailsCommands::openOnModifiedPageNoResetsBeforeTheDialog() {
    Page page;
    const QString path = page.path("b.txt");
    writeBytes(path, pageFileBytes(kPageB));
    page.fill(kPageA);

    // No resets the page; cancelling the open dialog then shows the reset page.
    page.desktop.answers = {MsgAnswer::No};
    page.desktop.fileAnswers = {std::nullopt};
    page.trigger(Open);
    QCOMPARE(messages(page.desktop), QStringList({kSaveQuestion}));
    QCOMPARE(page.desktop.dialogs.size(), 1);
    QCOMPARE(page.boxTexts(), kDefaults);
    QVERIFY(!page.window->isModified());
    page.checkScriptUsed();

    // No, then a file: the file's page.
    page.fill(kPageA);
    page.forget();
    page.desktop.answers = {MsgAnswer::No};
    page.desktop.fileAnswers = {path};
    page.trigger(Open);
    QCOMPARE(page.boxTexts(), kPageB);
    QCOMPARE(page.window->windowTitle(), title(path));
    page.checkScriptUsed();
}

void TestPageDetailsCommands::openOnModifiedPageYesSavesThenOpens() {
    Page page;
    const QString a = page.path("a.txt");
    const QString b = page.path("b.txt");
    writeBytes(b, pageFileBytes(kPageB));
    page.fill(kPageA);

    page.desktop.answers = {MsgAnswer::Yes};
    // The first file answer goes to the Save dialog of the never-saved page and the second to the
    // Open dialog, which starts from a.txt because saving made it the current file.
    page.desktop.fileAnswers = {a, b};
    page.trigger(Open);
    QCOMPARE(messages(page.desktop), QStringList({kSaveQuestion, savedMessage(a)}));
    QCOMPARE(bytesOf(a), pageFileBytes(kPageA));
    QCOMPARE(page.desktop.dialogs.size(), 2);
    QCOMPARE(page.desktop.dialogs[1].kind, FileDialogKind::Open);
    QCOMPARE(page.desktop.dialogs[1].startName, a);
    QCOMPARE(page.boxTexts(), kPageB);
    QCOMPARE(page.fileName(), b);
    page.checkScriptUsed();
}

void TestPageDetailsCommands::openCancelledReadsNothing_data() {
    QTest::addColumn<bool>("withFile");
    QTest::newRow("after a save: the file is not read again") << true;
    QTest::newRow("no current file") << false;
}

// In the first row a.txt is overwritten with page B after saving, so a cancelled Open that read
// the file again would show B.
void TestPageDetailsCommands::openCancelledReadsNothing() {
    QFETCH(bool, withFile);
    Page page;
    const QString path = page.path("a.txt");
    if (withFile) {
        page.savedAs(kPageA, path);
        writeBytes(path, pageFileBytes(kPageB)); // changed on disk meanwhile
    }
    const QStringList before = page.boxTexts();
    const QString titleBefore = page.window->windowTitle();

    page.desktop.fileAnswers = {std::nullopt};
    page.trigger(Open);
    QCOMPARE(page.boxTexts(), before);
    QCOMPARE(page.window->windowTitle(), titleBefore);
    QCOMPARE(page.fileName(), withFile ? path : QString());
    QVERIFY(!page.window->isModified());
    QVERIFY(page.desktop.messages.isEmpty());
    // No wait cursor is shown when nothing is read.
    QCOMPARE(page.desktop.waitCursorChanges, 0);
    page.checkScriptUsed();
}

// Opening a name that has no file reads nothing, shows no message and creates no file, and the
// title stays untitled.
void TestPageDetailsCommands::openOfAMissingNameChangesNothing() {
    Page page;
    page.fill(kPageA);
    page.window->setModified(false);
    const QString missing = page.path("typed");
    page.desktop.fileAnswers = {missing};
    page.trigger(Open);
    QCOMPARE(page.boxTexts(), kPageA);
    QCOMPARE(page.window->windowTitle(), kUntitled);
    QVERIFY(!page.window->isModified());
    QVERIFY(page.desktop.messages.isEmpty());
    QVERIFY(!QFile::exists(missing));
    page.checkScriptUsed();

    // The typed name is the current name now; Save of the modified page asks where to save,
    // starting from it, with the default extension.
    page.forget();
    page.box("txtTitle")->setText(QStringLiteral("Edited"));
    // The name is typed without an extension and gets .txt appended, which is why the file lands
    // at chosen.txt.
    page.desktop.fileAnswers = {page.path("chosen")};
    page.trigger(Save);
    QCOMPARE(page.desktop.dialogs.size(), 1);
    QCOMPARE(page.desktop.dialogs[0].kind, FileDialogKind::Save);
    QCOMPARE(page.desktop.dialogs[0].startName, missing);
    QCOMPARE(page.desktop.dialogs[0].defaultExt, QStringLiteral("txt"));
    const QString chosen = page.path("chosen.txt");
    QCOMPARE(page.fileName(), chosen);
    QStringList edited = kPageA;
    edited[0] = QStringLiteral("Edited");
    QCOMPARE(bytesOf(chosen), pageFileBytes(edited));
    QCOMPARE(messages(page.desktop), QStringList({savedMessage(chosen)}));
    // The missing name is never created, not even by the later save.
    QVERIFY(!QFile::exists(missing));
    page.checkScriptUsed();
}

void TestPageDetailsCommands::openOffersAnInterruptedSavesCopy_data() {
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<bool>("opened");   // the page holds the file's fields afterwards
    QTest::addColumn<bool>("restored"); // the file holds the copy's bytes afterwards
    QTest::newRow("Yes: the copy is put back and opened") << MsgAnswer::Yes << true << true;
    QTest::newRow("No: the file is opened as it is") << MsgAnswer::No << true << false;
    QTest::newRow("Cancel: nothing is opened") << MsgAnswer::Cancel << false << false;
}

void TestPageDetailsCommands::openOffersAnInterruptedSavesCopy() {
    QFETCH(MsgAnswer, answer);
    QFETCH(bool, opened);
    QFETCH(bool, restored);
    Page page;
    const QString a = page.path("a.txt");
    const QString b = page.path("b.txt");
    // The copy has the file's name behind a leading dot and a ".pw-backup" suffix, in the same
    // folder.
    const QString copy = page.path(".b.txt.pw-backup");
    page.savedAs(kPageA, a);
    // A whole page in the copy; the file itself was cut off after its seventh line.
    QByteArray whole;
    // whole holds eight lines, "1" to "8" in quotes, each ended by CR LF.
    for (int i = 1; i <= 8; ++i)
        whole += "\"" + QByteArray::number(i) + "\"\r\n";
    writeBytes(copy, whole);
    writeBytes(b, whole.left(whole.lastIndexOf("\"8")) + "\"torn\"\r\n");
    page.desktop.fileAnswers = {b};
    page.desktop.answers = {answer};

    page.trigger(Open);

    // The eighth box shows "8" when the copy was put back, "torn" when b was opened as it is, and
    // page A's address when nothing was opened.
    QCOMPARE(page.boxTexts().at(7),
             opened ? (restored ? QStringLiteral("8") : QStringLiteral("torn")) : kPageA.at(7));
    QCOMPARE(page.fileName(), opened ? b : a);
    QCOMPARE(readBytes(b) == whole, restored);
    // The copy is gone only after being put back; No and Cancel leave it in place.
    QCOMPARE(QFileInfo::exists(copy), !restored);
    page.checkScriptUsed();
}

void TestPageDetailsCommands::openFailureChangesNothing_data() {
    // Each row gives the file's bytes, a phrase the error detail must contain, and the file name.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("file");
    const QByteArray line = "\"x\"\r\n";
    QTest::newRow("empty file") << QByteArray() << "empty"
                                << "bad.txt";
    QTest::newRow("seven lines") << line.repeated(7) << "ends after line 7"
                                 << "bad.txt";
    QTest::newRow("empty line 3") << line.repeated(2) + "\r\n" + line.repeated(5)
                                  << "line 3 is empty"
                                  << "bad.txt";
    QTest::newRow("lone double quote")
        << line.repeated(4) + "\"\r\n" + line.repeated(3) << "line 5 holds only a double quote"
        << "bad.txt";
    // With LF alone no CR LF or CR ends a line, so the whole file is read as its first line.
    QTest::newRow("LF line ends") << QByteArray(pageFileBytes(kPageB)).replace("\r\n", "\n")
                                  << "ends after line 1"
                                  << "bad.txt";
    // The marker makes the test create a named pipe, which must be reported as not a regular file.
    QTest::newRow("a FIFO") << QByteArray("<fifo>") << "not a regular file"
                            << "bad.txt";
    // After an earlier dialog the default extension is "txt": the file is still itself.
    QTest::newRow("seven lines, no extension") << line.repeated(7) << "ends after line 7"
                                               << "bad";
}

void TestPageDetailsCommands::openFailureChangesNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(QString, file);
    Page page;
    const QString a = page.path("a.txt");
    page.savedAs(kPageA, a);
    const QString bad = page.path(file);
    // mkfifo returns 0 on success; mode 0600 gives read and write to the owner.
    if (bytes == "<fifo>")
        QCOMPARE(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
    else
        writeBytes(bad, bytes);

    page.desktop.fileAnswers = {bad};
    page.trigger(Open);
    QCOMPARE(page.boxTexts(), kPageA);
    QCOMPARE(page.window->windowTitle(), title(a));
    QCOMPARE(page.fileName(), a);
    QVERIFY(!page.window->isModified());
    QCOMPARE(messages(page.desktop), QStringList({kFileError}));
    QVERIFY2(lastDetail(page.desktop).contains(reason), qPrintable(lastDetail(page.desktop)));
    // The detail names the file with native separators.
    QVERIFY2(lastDetail(page.desktop).contains(QDir::toNativeSeparators(bad)),
             qPrintable(lastDetail(page.desktop)));
    page.checkScriptUsed();

    // The file still on record is a.txt: Save writes there.
    page.forget();
    // No dialog answer is scripted, so Save must write a.txt directly.
    page.trigger(Save);
    QCOMPARE(messages(page.desktop), QStringList({savedMessage(a)}));
}

void TestPageDetailsCommands::openAppliesTheBoxLimitsAndEncodings() {
    Page page;
    const QString path = page.path("long.txt");
    // 299 't' and one two-byte UTF-8 character; the 256 limit keeps only 256 't'.
    const QByteArray title300 = QByteArray(299, 't') + "\xC3\xA9"; // 300 characters
    const QByteArray text40000 = QByteArray(40000, 'w');
    // 255 characters followed by a four-byte sequence that becomes two UTF-16 units, so a cut at
    // 256 would split it.
    const QByteArray emoji = QByteArray(255, 'e') + "\xF0\x9F\x98\x80"; // 255 + a pair
    writeBytes(path, "\"" + title300 + "\"\r\n\"" + text40000 + "\"\r\n" +
                         QByteArray("\"\"\r\n").repeated(5) + "\"" + emoji + "\"\r\n");
    page.desktop.fileAnswers = {path};
    page.trigger(Open);
    QCOMPARE(page.box("txtTitle")->text(), QString(256, QLatin1Char('t')));
    QCOMPARE(page.box("txtWebText")->text().size(), 40000);
    // The cut never leaves half a character behind.
    QCOMPARE(page.box("txtEMail")->text(), QString(255, QLatin1Char('e')));
    page.checkScriptUsed();

    // Bytes that are not UTF-8 are Windows-1252.
    page.window->setModified(false);
    // These bytes are not valid UTF-8; the expected title shows how they read as Windows-1252.
    writeBytes(path, "\"Caf\xE9 \x80\"\r\n" + QByteArray("\"\"\r\n").repeated(7));
    page.desktop.fileAnswers = {path};
    page.trigger(Open);
    QCOMPARE(page.box("txtTitle")->text(), QStringLiteral("Caf\u00E9 \u20AC"));
    page.checkScriptUsed();
}

void TestPageDetailsCommands::pageRoundTripsThroughTheWindow() {
    Page page;
    // Inner quotes, a lone quote, outer blanks, an embedded newline, markup, characters beyond
    // ASCII and an empty value must all survive saving and reopening; the New in between proves
    // that the boxes are refilled from the file.
    const QStringList tricky = {"\"quoted\"",
                                "\"",
                                "\"\"",
                                " blanks ",
                                "one\ntwo",
                                "<b>&</b>",
                                "\u00E9\u4E2D\U0001F600",
                                ""};
    const QString path = page.path("tricky.txt");
    page.savedAs(tricky, path);
    page.trigger(New);
    QCOMPARE(page.boxTexts(), kDefaults);
    page.desktop.fileAnswers = {path};
    page.trigger(Open);
    QCOMPARE(page.boxTexts(), tricky);
    page.checkScriptUsed();
}

void TestPageDetailsCommands::openSaveGivesTheSameBytes_data() {
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("resaved"); // after Save with no edit
    QTest::addColumn<QByteArray>("edited");  // after the title is changed, saved as another file
    // For each sample and each line end, CR LF or CR, there are rows with and without a final line
    // end, plus one row with lines beyond the eighth. Saving without an edit always adds the final
    // line end.
    for (const StoredSample& sample : pageSamples()) {
        for (const QString& lineEnd : {QStringLiteral("\r\n"), QStringLiteral("\r")}) {
            QStringList edited = sample.fields;
            // The new title is the sample's own second field, so the encoding can always hold it.
            edited[0] = sample.fields[1];
            for (const bool final : {true, false}) {
                QTest::addRow("%s, %s, %s", sample.name, lineEnd.size() == 2 ? "CR LF" : "CR",
                              final ? "final line end" : "no final line end")
                    << sample.encode(pageText(sample.fields, lineEnd, final)) << sample.fields
                    << sample.encode(pageText(sample.fields, lineEnd, true))
                    << sample.encode(pageText(edited, lineEnd, true));
            }
            // Lines after the eighth are no fields, but they are not lost.
            const QString more = QStringLiteral("\"9\"") + lineEnd + QStringLiteral("x\ny");
            QTest::addRow("%s, %s, more than eight lines", sample.name,
                          lineEnd.size() == 2 ? "CR LF" : "CR")
                << sample.encode(pageText(sample.fields, lineEnd, true) + more) << sample.fields
                << sample.encode(pageText(sample.fields, lineEnd, true) + more + lineEnd)
                << sample.encode(pageText(edited, lineEnd, true) + more + lineEnd);
        }
    }
}

void TestPageDetailsCommands::openSaveGivesTheSameBytes() {
    QFETCH(QByteArray, original);
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, resaved);
    QFETCH(QByteArray, edited);
    Page page;
    const QString path = page.path("page.txt");
    const QString copy = page.path("copy.txt");
    writeBytes(path, original);
    page.desktop.fileAnswers = {path};
    page.trigger(Open);
    QCOMPARE(page.boxTexts(), fields);

    // Save without an edit must give the resaved bytes in the same encoding and with the same line
    // ends.
    page.trigger(Save);
    QCOMPARE(bytesOf(path), resaved);

    // An edit keeps the encoding and the line ends, through Save As too.
    page.box("txtTitle")->setText(fields[1]);
    page.desktop.fileAnswers = {copy};
    page.trigger(SaveAs);
    QCOMPARE(bytesOf(copy), edited);
    // One message for the Save to path and one for the Save As to copy, in that order.
    QCOMPARE(messages(page.desktop), (QStringList{savedMessage(path), savedMessage(copy)}));
    page.checkScriptUsed();
}

void TestPageDetailsCommands::characterTheEncodingCannotHold_data() {
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<QByteArray>("saved"); // what the file holds afterwards
    // Five empty lines and the last field line, exactly as the original file holds them.
    const QByteArray rest = QByteArray("\"\"\r").repeated(5) + "\"\x80\"\r";
    QTest::newRow("Yes: UTF-8, same line ends")
        << MsgAnswer::Yes
        << QByteArray("\"\xE6\x97\xA5\xE6\x9C\xAC\"\r\"caf\xC3\xA9\"\r") +
               QByteArray("\"\"\r").repeated(5) + "\"\xE2\x82\xAC\"\r";
    QTest::newRow("Cancel: nothing saved")
        << MsgAnswer::Cancel << QByteArray("\"x\"\r\"caf\xE9\"\r") + rest;
}

// The file reads as Windows-1252 with CR line ends, and the new title holds characters that
// encoding cannot store, so Save asks first. Yes rewrites the whole file as UTF-8 with the same CR
// ends; Cancel leaves every byte as it was.
void TestPageDetailsCommands::characterTheEncodingCannotHold() {
    QFETCH(MsgAnswer, answer);
    QFETCH(QByteArray, saved);
    Page page;
    const QString path = page.path("page.txt");
    writeBytes(path, QByteArray("\"x\"\r\"caf\xE9\"\r") + QByteArray("\"\"\r").repeated(5) +
                         "\"\x80\"\r");
    page.desktop.fileAnswers = {path};
    page.trigger(Open);
    page.forget();
    page.box("txtTitle")->setText(QStringLiteral(u"\u65E5\u672C"));
    page.desktop.answers = {answer};

    page.trigger(Save);

    QCOMPARE(bytesOf(path), saved);
    QStringList expected{QStringLiteral("This file is stored as Windows-1252, which cannot hold "
                                        "every character it now contains.\n\nSave it as UTF-8 "
                                        "instead? | Save as UTF-8? | YesCancel | Question")};
    if (answer == MsgAnswer::Yes)
        expected << savedMessage(path);
    QCOMPARE(messages(page.desktop), expected);
    // Cancel leaves the page modified; only a completed save clears the flag.
    QCOMPARE(page.window->isModified(), answer != MsgAnswer::Yes);
    QCOMPARE(page.fileName(), path);
    QCOMPARE(page.window->windowTitle(), title(path));
    // Whatever the answer, only page.txt and settings.txt remain, so no backup or temporary file
    // is left behind.
    QCOMPARE(QDir(page.dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("page.txt"), QStringLiteral("settings.txt")}));
    page.checkScriptUsed();
}

void TestPageDetailsCommands::newPageIsUtf8WithCrLf() {
    Page page;
    const QString path = page.path("old.txt");
    const QString fresh = page.path("new.txt");
    // Eight Windows-1252 lines with CR ends plus an extra line, so the old file has its own
    // encoding and line end.
    writeBytes(path, QByteArray("\"caf\xE9\"\r").repeated(8) + "more\r");
    page.desktop.fileAnswers = {path};
    page.trigger(Open);
    page.window->setModified(false);
    page.trigger(New);
    page.fill(kPageB);
    page.box("txtTitle")->setText(QStringLiteral(u"caf\u00E9"));
    page.desktop.fileAnswers = {fresh};
    page.trigger(SaveAs);
    QStringList expected = kPageB;
    expected[0] = QStringLiteral(u"caf\u00E9");
    // A page started with New saves as UTF-8 with CR LF, taking nothing from the file opened
    // before it.
    QCOMPARE(bytesOf(fresh), pageFileBytes(expected));
    QVERIFY(bytesOf(fresh).startsWith("\"caf\xC3\xA9\"\r\n"));
    page.checkScriptUsed();
}

// ---------------------------------------------------------------------------------------------
// Save and Save As

void TestPageDetailsCommands::saveWritesTheOpenedFileWithoutADialog() {
    Page page;
    const QString path = page.path("b.txt");
    page.opened(kPageB, path);
    page.box("txtURL")->setText(QStringLiteral("new.htm"));
    QStringList edited = kPageB;
    edited[5] = QStringLiteral("new.htm");

    page.trigger(Save);
    QVERIFY(page.desktop.dialogs.isEmpty());
    QCOMPARE(bytesOf(path), pageFileBytes(edited));
    QCOMPARE(page.window->windowTitle(), title(path));
    QCOMPARE(messages(page.desktop), QStringList({savedMessage(path)}));
    QVERIFY(!page.window->isModified());
    // The wait cursor is on and off once around the write.
    QCOMPARE(page.desktop.waitCursorChanges, 2);
    page.checkScriptUsed();
}

// Save of an untitled page always asks for a name, modified or not; a cancelled dialog leaves the
// flag as it was.
void TestPageDetailsCommands::saveOfANeverSavedPageAsksForAName_data() {
    QTest::addColumn<bool>("modified");
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::newRow("modified") << true << std::optional<QString>(QStringLiteral("p.txt"));
    QTest::newRow("not modified") << false << std::optional<QString>(QStringLiteral("p.txt"));
    QTest::newRow("modified, dialog cancelled") << true << std::optional<QString>();
    QTest::newRow("not modified, dialog cancelled") << false << std::optional<QString>();
}

void TestPageDetailsCommands::saveOfANeverSavedPageAsksForAName() {
    QFETCH(bool, modified);
    QFETCH(std::optional<QString>, answer);
    Page page;
    page.fill(kPageA);
    page.window->setModified(modified);
    const QString path = page.path(QStringLiteral("p.txt"));
    page.desktop.fileAnswers = {answer ? std::optional<QString>(path) : std::nullopt};
    page.trigger(Save);

    QCOMPARE(page.desktop.dialogs.size(), 1);
    QCOMPARE(page.desktop.dialogs[0].kind, FileDialogKind::Save);
    QCOMPARE(page.desktop.dialogs[0].startName, QString());
    if (answer) {
        QCOMPARE(bytesOf(path), pageFileBytes(kPageA));
        QCOMPARE(page.window->windowTitle(), title(path));
        QCOMPARE(messages(page.desktop), QStringList({savedMessage(path)}));
        QVERIFY(!page.window->isModified());
        QCOMPARE(page.fileName(), path);
    } else {
        // Nothing new appears among the .txt files when the dialog is cancelled.
        QVERIFY(QDir(page.dir.path()).entryList({"*.txt"}) == QStringList({"settings.txt"}));
        QCOMPARE(page.window->windowTitle(), kUntitled);
        QVERIFY(page.desktop.messages.isEmpty());
        QCOMPARE(page.window->isModified(), modified);
        QCOMPARE(page.fileName(), QString());
    }
    page.checkScriptUsed();
}

void TestPageDetailsCommands::saveDialogAsksBeforeReplacingAnotherFile_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("saved"); // the page was saved as a.txt before; else never saved
    QTest::addColumn<QList<MsgAnswer>>("answers");
    QTest::addColumn<QStringList>("typed"); // the Save dialog's answers in turn; "" cancels
    QTest::addColumn<QList<bool>>("replace");
    QTest::addColumn<QStringList>("asked"); // the names the Save dialog asked about
    QTest::addColumn<QString>("written");   // empty: nothing written

    using Answers = QList<MsgAnswer>;
    using Replace = QList<bool>;
    const QString a = QStringLiteral("a.txt");
    const QString other = QStringLiteral("other.txt");
    const Answers yes{MsgAnswer::Yes};
    // Saving onto the current file is not a replacement and is not asked about. A bare name gets
    // .txt from the earlier dialog, declining the question shows the dialog again, and an empty
    // name cancels it.
    QTest::newRow("Save As onto the current file: no question")
        << int(SaveAs) << true << Answers{} << QStringList{a} << Replace{} << QStringList{} << a;
    QTest::newRow("Save As onto another file typed bare: asked, replaced")
        << int(SaveAs) << true << Answers{} << QStringList{"other"} << Replace{true}
        << QStringList{other} << other;
    QTest::newRow("Save As onto another file: declined, cancelled")
        << int(SaveAs) << true << Answers{} << QStringList{other, ""} << Replace{false}
        << QStringList{other} << QString();
    QTest::newRow("Save As, declined, then a new name")
        << int(SaveAs) << true << Answers{} << QStringList{other, "new.txt"} << Replace{false}
        << QStringList{other} << "new.txt";
    QTest::newRow("Save of a never-saved page onto another file: replaced")
        << int(Save) << false << Answers{} << QStringList{other} << Replace{true}
        << QStringList{other} << other;
    QTest::newRow("Save of a never-saved page: declined, cancelled")
        << int(Save) << false << Answers{} << QStringList{other, ""} << Replace{false}
        << QStringList{other} << QString();
    QTest::newRow("Exit, Yes, never-saved page: declined, cancelled")
        << int(Exit) << false << yes << QStringList{other, ""} << Replace{false}
        << QStringList{other} << QString();
    QTest::newRow("Exit, Yes, never-saved page: replaced")
        << int(Exit) << false << yes << QStringList{other} << Replace{true} << QStringList{other}
        << other;
    QTest::newRow("New, Yes, never-saved page: replaced")
        << int(New) << false << yes << QStringList{other} << Replace{true} << QStringList{other}
        << other;
}

void TestPageDetailsCommands::saveDialogAsksBeforeReplacingAnotherFile() {
    QFETCH(int, item);
    QFETCH(bool, saved);
    QFETCH(QList<MsgAnswer>, answers);
    QFETCH(QStringList, typed);
    QFETCH(QList<bool>, replace);
    QFETCH(QStringList, asked);
    QFETCH(QString, written);
    Page page;
    const QByteArray old(5000, 'z');
    // The 5000 'z' bytes make any replacement of other.txt visible and an untouched file easy to
    // compare.
    writeBytes(page.path("other.txt"), old);
    if (saved)
        page.savedAs(kPageA, page.path("a.txt"));
    page.fill(kPageB);
    // An earlier dialog (here a cancelled Save As) has set the default extension.
    page.desktop.fileAnswers = {std::nullopt};
    page.trigger(SaveAs);
    page.forget();
    const QString nameBefore = page.fileName();
    const QString titleBefore = page.window->windowTitle();
    page.desktop.answers = answers;
    // An empty name becomes a cancelled dialog; any other name becomes a path in the test folder.
    for (const QString& name : typed)
        page.desktop.fileAnswers << (name.isEmpty() ? std::nullopt
                                                    : std::optional(page.path(name)));
    page.desktop.replaceAnswers = replace;

    page.trigger(item);

    QStringList seen;
    for (const auto& dialog : page.desktop.dialogs) {
        QCOMPARE(dialog.kind, FileDialogKind::Save);
        // Every dialog, including the one shown again after declining, starts from the name the
        // window held before.
        QCOMPARE(dialog.startName, nameBefore);
        for (const QString& name : dialog.replaceAsked)
            seen << QFileInfo(name).fileName();
    }
    QCOMPARE(seen, asked);
    // Each scripted reply to the replace question was used, so the question came exactly as many
    // times as scripted.
    QVERIFY(page.desktop.replaceAnswers.isEmpty());
    if (written != QLatin1String("other.txt"))
        QCOMPARE(bytesOf(page.path("other.txt")), old);
    if (saved && written != QLatin1String("a.txt"))
        QCOMPARE(bytesOf(page.path("a.txt")), pageFileBytes(kPageA));
    if (written.isEmpty()) {
        QVERIFY(page.window->isModified());
        QCOMPARE(page.fileName(), nameBefore);
        QCOMPARE(page.window->windowTitle(), titleBefore);
        // When nothing is written, Exit does not end the program.
        QCOMPARE(page.desktop.endProgramCalls, 0);
    } else {
        QCOMPARE(bytesOf(page.path(written)), pageFileBytes(kPageB));
        QCOMPARE(page.fileName(), page.path(written));
        QVERIFY(messages(page.desktop).contains(savedMessage(page.path(written))));
        // Exit ends the program once, and only after its save succeeded.
        QCOMPARE(page.desktop.endProgramCalls, item == Exit ? 1 : 0);
    }
    page.checkScriptUsed();
}

void TestPageDetailsCommands::saveAsCancelledWritesNothing() {
    Page page;
    const QString a = page.path("a.txt");
    page.savedAs(kPageA, a);
    page.box("txtTitle")->setText(QStringLiteral("Not yet saved"));

    page.desktop.fileAnswers = {std::nullopt};
    page.trigger(SaveAs);
    QCOMPARE(bytesOf(a), pageFileBytes(kPageA));
    QVERIFY(page.desktop.messages.isEmpty());
    QVERIFY(page.window->isModified());
    QCOMPARE(page.window->windowTitle(), title(a));
    QCOMPARE(page.desktop.waitCursorChanges, 0);
    page.checkScriptUsed();
}

void TestPageDetailsCommands::saveFailureKeepsTheOldFile_data() {
    QTest::addColumn<int>("item");
    // The rows cover a missing folder, a target that is a folder, a title with a CR through Save
    // and through New answered Yes, and a CR LF title saved onto a.txt itself.
    QTest::addColumn<QString>("target"); // relative to the test folder; empty: a.txt
    QTest::addColumn<QString>("badTitle");
    QTest::addColumn<QString>("reason");
    QTest::newRow("Save As into a missing folder")
        << int(SaveAs) << "no/such/folder/p.txt" << QString() << "no/such/folder/p.txt";
    QTest::newRow("Save As onto a folder") << int(SaveAs) << "sub.d" << QString() << "folder";
    QTest::newRow("Save of a title holding a CR") << int(Save) << QString() << "two\rlines"
                                                  << "title holds a line break";
    QTest::newRow("New, Yes, of a title holding a CR") << int(New) << QString() << "a\rb"
                                                       << "title holds a line break";
    QTest::newRow("Save As of a text holding CR LF") << int(SaveAs) << "a.txt"
                                                     << "x\r\ny"
                                                     << "title holds a line break";
}

void TestPageDetailsCommands::saveFailureKeepsTheOldFile() {
    QFETCH(int, item);
    QFETCH(QString, target);
    QFETCH(QString, badTitle);
    QFETCH(QString, reason);
    Page page;
    const QString a = page.path("a.txt");
    page.savedAs(kPageA, a);
    // The folder is the target of the "onto a folder" row.
    QVERIFY(QDir(page.dir.path()).mkdir("sub.d"));
    page.box("txtTitle")->setText(badTitle.isEmpty() ? QStringLiteral("Edited") : badTitle);
    const QStringList before = page.boxTexts();

    if (item == SaveAs)
        page.desktop.fileAnswers = {page.path(target)};
    if (item == New)
        page.desktop.answers = {MsgAnswer::Yes};
    page.trigger(item);
    QCOMPARE(messages(page.desktop),
             item == New ? QStringList({kSaveQuestion, kFileError}) : QStringList({kFileError}));
    QVERIFY2(lastDetail(page.desktop).contains(reason), qPrintable(lastDetail(page.desktop)));
    QCOMPARE(bytesOf(a), pageFileBytes(kPageA));
    QCOMPARE(page.boxTexts(), before);
    QVERIFY(page.window->isModified());
    // The window still names the file it holds, not the one that was never written.
    QCOMPARE(page.fileName(), a);
    QCOMPARE(page.window->windowTitle(), title(a));
    // Only a.txt and settings.txt remain, so a failed save leaves no partial or backup file.
    QCOMPARE(QDir(page.dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"a.txt", "settings.txt"}));
    page.checkScriptUsed();
}

void TestPageDetailsCommands::pastedLineBreaksDoNotStopSaving_data() {
    QTest::addColumn<int>("line");
    // One row for each line of the page file, named after its box.
    for (int line = 0; line < kPageDetailsLineCount; ++line)
        QTest::newRow(qPrintable(pageBoxNames().at(line))) << line;
}

void TestPageDetailsCommands::pastedLineBreaksDoNotStopSaving() {
    QFETCH(int, line);
    Page page;
    page.fill(kPageA);
    page.window->show();
    // The window must be active for Ctrl+V to reach the focused box.
    QApplication::setActiveWindow(page.window.get());
    QVERIFY(QTest::qWaitForWindowActive(page.window.get()));
    QLineEdit* target = page.box(qPrintable(pageBoxNames().at(line)));
    target->setFocus();
    target->selectAll();
    // The text holds a CR LF, an LF and a CR, and pasting replaces each break with one blank.
    QApplication::clipboard()->setText(QStringLiteral("one\r\ntwo\nthree\rfour"));
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(target->text(), QStringLiteral("one two three four"));

    const QString path = page.path("p.txt");
    page.desktop.fileAnswers = {path};
    page.trigger(SaveAs);
    QStringList expected = kPageA;
    expected[line] = QStringLiteral("one two three four");
    QCOMPARE(bytesOf(path), pageFileBytes(expected));
    QCOMPARE(messages(page.desktop), QStringList({savedMessage(path)}));
    page.checkScriptUsed();
}

// ---------------------------------------------------------------------------------------------
// Print

void TestPageDetailsCommands::print_data() {
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("printerFails");
    QTest::newRow("confirmed") << true << false;
    QTest::newRow("cancelled: nothing printed") << false << false;
    QTest::newRow("printer failure") << true << true;
}

void TestPageDetailsCommands::print() {
    QFETCH(bool, confirmed);
    QFETCH(bool, printerFails);
    Page page;
    const QString a = page.path("a.txt");
    page.savedAs(kPageA, a);
    // Clearing a box marks the page modified and shows that printing uses the boxes rather than
    // the saved file.
    page.box("txtPicLink")->clear();
    QStringList expected = kPageA;
    expected[2].clear();

    // The print dialog is accepted or declined; failEndDoc makes ending the document fail.
    page.desktop.printerAnswers = {confirmed};
    page.desktop.failEndDoc = printerFails;
    page.trigger(Print);
    QCOMPARE(page.desktop.printerDialogs, 1);
    if (confirmed && !printerFails) {
        QCOMPARE(page.desktop.jobs.size(), 1);
        // A 10-point job with one line per field in file order, the cleared picture link included.
        QCOMPARE(page.desktop.jobs[0].fontSize, 10.0);
        QCOMPARE(page.desktop.jobs[0].lines, expected);
        QVERIFY(page.desktop.messages.isEmpty());
    } else {
        QVERIFY(page.desktop.jobs.isEmpty());
        // A failed or declined print leaves no half-built job behind.
        QVERIFY(page.desktop.pendingJob.lines.isEmpty());
        QCOMPARE(messages(page.desktop), printerFails ? QStringList({kFileError}) : QStringList());
        if (printerFails)
            QCOMPARE(lastDetail(page.desktop), QStringLiteral("printer out of paper"));
    }
    QCOMPARE(page.boxTexts(), expected);
    // Printing neither saves the page nor clears the flag.
    QVERIFY(page.window->isModified());
    QCOMPARE(page.window->windowTitle(), title(a));
    QCOMPARE(bytesOf(a), pageFileBytes(kPageA));
    QVERIFY(page.desktop.dialogs.isEmpty());
    page.checkScriptUsed();
}

// ---------------------------------------------------------------------------------------------
// Exit and the close button

void TestPageDetailsCommands::exitPrompt_data() {
    QTest::addColumn<bool>("closeButton");
    QTest::addColumn<QString>("start"); // "saved", "saved+edited", "new+edited", "missing"
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<QList<std::optional<QString>>>("saveDialogs");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<QString>("written"); // file expected to hold the page afterwards
    QTest::addColumn<bool>("error");

    using Names = QList<std::optional<QString>>;
    // Every row runs once through Exit and once through the close button. The exit question is
    // asked even right after a save, and Cancel keeps the program running even on an unmodified
    // page.
    for (const bool closeButton : {false, true}) {
        const char* via = closeButton ? "close button" : "Exit";
        const auto row = [&](const char* what) {
            // Returns a pointer because a lambda's deduced return type would copy the row instead
            // of referring to it; callers dereference it to chain the << operators.
            return &QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(via, what)));
        };
        *row("right after a save, No")
            << closeButton << "saved" << MsgAnswer::No << Names{} << true << QString() << false;
        *row("right after a save, Yes saves again")
            << closeButton << "saved" << MsgAnswer::Yes << Names{} << true << "a.txt" << false;
        *row("edited, Cancel keeps running") << closeButton << "saved+edited" << MsgAnswer::Cancel
                                             << Names{} << false << QString() << false;
        *row("unmodified, Cancel keeps running") << closeButton << "saved" << MsgAnswer::Cancel
                                                 << Names{} << false << QString() << false;
        *row("edited, No loses the edit") << closeButton << "saved+edited" << MsgAnswer::No
                                          << Names{} << true << QString() << false;
        *row("edited, Yes saves") << closeButton << "saved+edited" << MsgAnswer::Yes << Names{}
                                  << true << "a.txt" << false;
        *row("never saved, Yes asks for a name")
            << closeButton << "new+edited" << MsgAnswer::Yes << Names{QStringLiteral("n.txt")}
            << true << "n.txt" << false;
        *row("never saved, Yes, dialog cancelled keeps running")
            << closeButton << "new+edited" << MsgAnswer::Yes << Names{std::nullopt} << false
            << QString() << false;
        *row("missing file, Yes asks where to save")
            << closeButton << "missing" << MsgAnswer::Yes << Names{QStringLiteral("m.txt")} << true
            << "m.txt" << false;
        *row("missing file, Yes, dialog cancelled keeps running")
            << closeButton << "missing" << MsgAnswer::Yes << Names{std::nullopt} << false
            << QString() << false;
        *row("never saved, Yes, save fails keeps running")
            << closeButton << "new+edited" << MsgAnswer::Yes << Names{QStringLiteral("no/dir/x")}
            << false << QString() << true;
    }
}

void TestPageDetailsCommands::exitPrompt() {
    QFETCH(bool, closeButton);
    QFETCH(QString, start);
    QFETCH(MsgAnswer, answer);
    QFETCH(QList<std::optional<QString>>, saveDialogs);
    QFETCH(bool, ends);
    QFETCH(QString, written);
    QFETCH(bool, error);

    Page page;
    const QString a = page.path("a.txt");
    if (start.startsWith("saved"))
        page.savedAs(kPageA, a);
    else
        page.fill(kPageA);
    if (start == "missing") {
        page.desktop.fileAnswers = {page.path("gone.txt")};
        page.window->setModified(false);
        // Open of a name with no file makes it the current name without reading anything; the flag
        // is cleared first so Open asks nothing.
        page.trigger(Open); // a name under which no file exists
        page.forget();
    }
    // Every start but "saved" gets an edit, which marks the page modified.
    if (start != "saved")
        page.box("txtURL")->setText(QStringLiteral("edited.htm"));
    const QStringList page_ = page.boxTexts();
    const bool modifiedBefore = page.window->isModified();
    const QString titleBefore = page.window->windowTitle();
    const QString nameBefore = page.fileName();
    page.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.window.get()));

    page.desktop.answers = {answer};
    for (const auto& name : saveDialogs)
        page.desktop.fileAnswers.append(name ? std::optional<QString>(page.path(*name))
                                             : std::nullopt);
    if (closeButton)
        QCOMPARE(page.window->close(), ends);
    else
        page.trigger(Exit);

    QStringList expected = {kExitQuestion};
    if (!written.isEmpty())
        expected << savedMessage(page.path(written));
    if (error)
        expected << kFileError;
    QCOMPARE(messages(page.desktop), expected);
    QCOMPARE(page.desktop.endProgramCalls, ends ? 1 : 0);
    QCOMPARE(page.desktop.dialogs.size(), saveDialogs.size());
    if (!written.isEmpty()) {
        // The written file holds the boxes exactly as they stood before the exit question.
        QCOMPARE(bytesOf(page.path(written)), pageFileBytes(page_));
        QVERIFY(!page.window->isModified());
    } else {
        QCOMPARE(page.window->isModified(), modifiedBefore);
        // A failed save leaves the window named as it was.
        QCOMPARE(page.window->windowTitle(), titleBefore);
        QCOMPARE(page.fileName(), nameBefore);
        if (start.startsWith("saved"))
            QCOMPARE(bytesOf(a), pageFileBytes(kPageA));
    }
    QCOMPARE(page.boxTexts(), page_);
    // Only a close-button row that ends hides the window; Exit records the end through the desktop
    // and leaves the window shown.
    QCOMPARE(page.window->isVisible(), !(closeButton && ends));
    page.checkScriptUsed();
}

void TestPageDetailsCommands::exitAfterNoAsksNoMore() {
    Page page;
    page.window->show();
    page.desktop.answers = {MsgAnswer::No};
    page.trigger(Exit);
    QCOMPARE(page.desktop.endProgramCalls, 1);
    // The program is ending: closing its window does not ask again.
    QVERIFY(page.window->close());
    QCOMPARE(messages(page.desktop), QStringList({kExitQuestion}));
    page.checkScriptUsed();
}

QTEST_MAIN(TestPageDetailsCommands)
#include "test_page_details_commands.moc"
