// SPDX-License-Identifier: GPL-3.0-or-later
// The windows working together as a user meets them: the page details window starts the
// program, Create HTML opens the real code window, its menus open the real insert dialogs, and
// files go to disk through the real file code. Only the desktop (message boxes, file dialogs,
// printer) is the recording double, so every question asked is checked.

#include "session.h"

#include "core/text/text_encoding.h"
#include "support/code_window_probe.h"
#include "support/test_util.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

using namespace pw;
using namespace pw::test;

namespace {

// What a new user types into the page details window, in file order. The title holds a
// letter outside ASCII, the text markup and an ampersand: all go into the page unchanged.
const QStringList kPage = {
    QStringLiteral("Anna's Caf\u00e9"),  QStringLiteral("Fresh <b>beans</b> & peas"),
    QStringLiteral("gallery.html"),      QStringLiteral("images/beans.jpg"),
    QStringLiteral("Allotment society"), QStringLiteral("https://allotments.example.org/"),
    QStringLiteral("Write to me"),       QStringLiteral("anna@example.org")};

// The document Create HTML makes of kPage, up to the line "</BODY>".
const QString kPageBody = QStringLiteral(
    "<!DOCTYPE html>\r\n<HTML>\r\n<HEAD>\r\n\t<META charset=\"utf-8\">\r\n"
    "\t<TITLE>Anna's Caf\u00e9</TITLE>\r\n</HEAD>\r\n<BODY>\r\n"
    "\t<FONT SIZE=6><P>Anna's Caf\u00e9</P>\r\n"
    "\t<FONT SIZE=4><P>Fresh <b>beans</b> & peas</P>\r\n"
    "\t<P><A HREF= \"gallery.html\"><IMG SRC= \"images/beans.jpg\"WIDTH=200 HEIGHT=150></P>\r\n"
    "\t<P></FONT><A HREF=\"https://allotments.example.org/\"><FONT SIZE=2>Allotment "
    "society</FONT></A><FONT SIZE=2> </P>\r\n"
    "\t<P></FONT><A HREF=\"mailto:anna@example.org\"><FONT SIZE=2>Write to "
    "me</FONT></A></P>\r\n");
// The last two lines of every generated page, with no line end after "</HTML>". A fragment
// inserted at the start of the "</BODY>" line therefore appears between kPageBody or kHomeBody and
// this.
const QString kPageEnd = QStringLiteral("</BODY>\r\n</HTML>");

// The document of a page with only the title "Home".
const QString kHomeBody =
    QStringLiteral("<!DOCTYPE html>\r\n<HTML>\r\n<HEAD>\r\n\t<META charset=\"utf-8\">\r\n"
                   "\t<TITLE>Home</TITLE>\r\n</HEAD>\r\n<BODY>\r\n"
                   "\t<FONT SIZE=6><P>Home</P>\r\n\t<FONT SIZE=4><P></P>\r\n");

// The question the code window asks on Close when its text is modified, in describeMessages'
// format. Tests script "No" for it so nothing gets saved.
const QString kClosePrompt =
    QStringLiteral("Save HTML file before exiting? | Save File? | YesNoCancel | question");

// Each enumerator's value is the index appended to an action's objectName, so the order must match
// the menu's numbering. For example, HyperlinkItem is 1, giving "mnuInsertItem1".
enum InsertItem { TextItem, HyperlinkItem, PictureLinkItem, EmailLinkItem, BreakItem };
// Used as "mnuHTMLFileItem%1": CloseHtml is 5, so it names "mnuHTMLFileItem5".
enum FileHtmlItem { NewHtml, OpenHtml, SaveHtml, SaveAsHtml, PrintHtml, CloseHtml };
// Indices for the page details window's "mnuTextFileItem%1" actions; the tests here trigger only
// NewPage.
enum FileItem { NewPage, OpenPage, SavePage, SaveAsPage, PrintPage, ExitPage };

// One insertion through the Insert HTML menu, as a user makes it.
struct Insertion {
    // An InsertItem value, used to form the action name.
    int item;
    QString dialog;  // objectName of the dialog it opens; empty for Insert Break
    QString caption; // the dialog's title
    // Pairs of a box objectName and its text, typed in this order. The last box typed receives the
    // Enter key when pressEnter is set.
    QList<QPair<QString, QString>> typed;
    bool pressEnter = false; // confirm with Enter instead of clicking OK
};

// What an insertion saw of its dialog.
struct DialogSeen {
    QString name;
    QString title;
    // True only when the dialog is modal and its parent widget is the code window itself.
    bool modalOverCodeWindow = false;
    // True when every QLineEdit in the dialog was empty at opening; it stays true for a dialog
    // without boxes.
    bool startedEmpty = false;
    // objectName of the dialog's focus widget as it opened; stays empty when nothing has focus.
    QString focusedBox;
};

// Chooses the item of the Insert HTML menu and, inside the dialog it opens, types and confirms.
DialogSeen insert(Session& session, CodeWindow& code, const Insertion& insertion) {
    DialogSeen seen;
    QAction* item =
        code.findChild<QAction*>(QStringLiteral("mnuInsertItem%1").arg(insertion.item));
    // Insert Break opens no dialog, so triggering the action is enough. seen keeps its empty name
    // and title, which the break row expects.
    if (insertion.dialog.isEmpty()) {
        item->trigger();
        return seen;
    }
    // The trigger runs inside open() because it blocks in the dialog's modal loop. The code window
    // is passed as opener so its own modality is not mistaken for the dialog.
    const bool handled = session.withModal(
        &code, [item] { item->trigger(); },
        [&](QWidget* dialog) {
            seen.name = dialog->objectName();
            seen.title = dialog->windowTitle();
            seen.modalOverCodeWindow = dialog->isModal() && dialog->parentWidget() == &code;
            seen.startedEmpty = true;
            for (QLineEdit* box : dialog->findChildren<QLineEdit*>())
                seen.startedEmpty = seen.startedEmpty && box->text().isEmpty();
            if (QWidget* focus = dialog->focusWidget())
                seen.focusedBox = focus->objectName();
            QLineEdit* last = nullptr;
            for (const auto& [boxName, text] : insertion.typed) {
                last = dialog->findChild<QLineEdit*>(boxName);
                // On a missing box the lambda returns without confirming. The dialog stays open,
                // withModal hides it and reports false, and the test fails instead of hanging.
                if (!last) {
                    QTest::qFail(qPrintable(QStringLiteral("no box ") + boxName), __FILE__,
                                 __LINE__);
                    return;
                }
                last->setFocus();
                typeText(last, text);
            }
            // Enter goes to the box typed last. When pressEnter is set but nothing was typed, last
            // is null, so OK is clicked instead; the "text, empty, Enter" row takes this path.
            if (insertion.pressEnter && last)
                QTest::keyClick(last, Qt::Key_Return);
            else
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdOK")),
                                  Qt::LeftButton);
        });
    if (!handled)
        QTest::qFail("the insert dialog did not open or did not close", __FILE__, __LINE__);
    return seen;
}

// Types the page into the eight boxes, key by key.
void typePage(Session& session, const QStringList& values) {
    // value(i) gives an empty string past the end of values. Empty values are skipped, so those
    // boxes keep whatever they already hold.
    const QStringList names = pageBoxNames();
    for (int i = 0; i < names.size(); ++i)
        if (!values.value(i).isEmpty())
            session.type(names[i], values.value(i));
}

// Builds a settings file of fixed-width records: each value as UTF-8, padded with spaces to 256
// bytes. Seven values give 1792 bytes. Padding counts bytes, so "a" gets 255 spaces, and a
// five-byte UTF-8 value with one non-ASCII letter gets 251.
QByteArray settingsFileBytes(const QStringList& sevenValues) {
    QByteArray bytes;
    for (const QString& value : sevenValues) {
        QByteArray field = value.toUtf8();
        field.append(QByteArray(256 - field.size(), ' '));
        bytes += field;
    }
    return bytes;
}

QString textOf(const CodeWindow& code) {
    return code.text();
}

} // namespace

// Drives the real windows through keys, clicks and menu actions. Every check of a modal window's
// state is made after that window closes, using values copied out from inside the callbacks.
class TestEndToEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void insertAtTheCaret_data();
    void insertAtTheCaret();
    void createInsertSaveCloseAndOpenAgain();
    void settingsBecomeThePageDefaults_data();
    void settingsBecomeThePageDefaults();
    void exitPromptThroughTheCloseButton_data();
    void exitPromptThroughTheCloseButton();
};

// boxesAndTexts is flattened into box name and text pairs. focusAtStart is the box expected to
// have focus when the dialog opens, and fragment is the exact text the insertion must add.
void TestEndToEnd::insertAtTheCaret_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("boxesAndTexts");
    QTest::addColumn<bool>("pressEnter");
    QTest::addColumn<QString>("focusAtStart");
    QTest::addColumn<QString>("fragment");

    QTest::newRow("text") << int(TextItem) << "frmText"
                          << "Insert Text" << QStringList{"txtWebText", "Open 9 to 5"} << false
                          << "txtWebText"
                          << "<FONT SIZE=4><P>Open 9 to 5</P>\r\n";
    // Confirming an empty Insert Text dialog still inserts an empty paragraph.
    QTest::newRow("text, empty, Enter") << int(TextItem) << "frmText"
                                        << "Insert Text" << QStringList{} << true << "txtWebText"
                                        << "<FONT SIZE=4><P></P>\r\n";
    QTest::newRow("hyperlink with description")
        << int(HyperlinkItem) << "frmHyperlink"
        << "Insert Hyperlink"
        << QStringList{"txtURLDescription", "Last year", "txtURL", "harvest-2024.html"} << false
        << "txtURLDescription"
        << "<P></FONT><A HREF=\"harvest-2024.html\"><FONT SIZE=2>Last year</FONT></A>"
           "<FONT SIZE=2> </P>\r\n";
    // With no description, the link text falls back to the address, as linkText does in the
    // fragment tests.
    QTest::newRow("hyperlink, address only, Enter")
        << int(HyperlinkItem) << "frmHyperlink"
        << "Insert Hyperlink" << QStringList{"txtURL", "links.htm"} << true << "txtURLDescription"
        << "<P></FONT><A HREF=\"links.htm\"><FONT SIZE=2>links.htm</FONT></A>"
           "<FONT SIZE=2> </P>\r\n";
    // In this dialog txtPicLink is the link target and txtPicURL the image source, so "big.jpg"
    // goes into HREF and "small.jpg" into IMG SRC.
    QTest::newRow("picture with link")
        << int(PictureLinkItem) << "frmPicturelink"
        << "Insert Picture Link" << QStringList{"txtPicLink", "big.jpg", "txtPicURL", "small.jpg"}
        << false << "txtPicLink"
        << "<P><A HREF= \"big.jpg\"><IMG SRC= \"small.jpg\"WIDTH=200 HEIGHT=150></P>\r\n";
    QTest::newRow("picture without link")
        << int(PictureLinkItem) << "frmPicturelink"
        << "Insert Picture Link" << QStringList{"txtPicURL", "small.jpg"} << true << "txtPicLink"
        << "<P><IMG SRC= \"small.jpg\"WIDTH=200 HEIGHT=150></P>\r\n";
    QTest::newRow("e-mail with description")
        << int(EmailLinkItem) << "frmEMaillink"
        << "Insert Email Link"
        << QStringList{"txtEmailDescription", "Write to us", "txtEMail", "webmaster"} << false
        << "txtEmailDescription"
        << "<P></FONT><A HREF=\"mailto:webmaster\"><FONT SIZE=2>Write to us</FONT></A></P>\r\n";
    // A blank description is kept as it is; it does not fall back to the address.
    QTest::newRow("e-mail, address only, blank description")
        << int(EmailLinkItem) << "frmEMaillink"
        << "Insert Email Link" << QStringList{"txtEmailDescription", " ", "txtEMail", "webmaster"}
        << true << "txtEmailDescription"
        << "<P></FONT><A HREF=\"mailto:webmaster\"><FONT SIZE=2> </FONT></A></P>\r\n";
    // Break opens no dialog, so the empty name, caption and focus match a DialogSeen that was
    // never filled.
    QTest::newRow("break") << int(BreakItem) << QString() << QString() << QStringList{} << false
                           << QString() << "</br>\r\n";
}

void TestEndToEnd::insertAtTheCaret() {
    QFETCH(int, item);
    QFETCH(QString, dialog);
    QFETCH(QString, caption);
    QFETCH(QStringList, boxesAndTexts);
    QFETCH(bool, pressEnter);
    QFETCH(QString, focusAtStart);
    QFETCH(QString, fragment);

    Insertion insertion{item, dialog, caption, {}, pressEnter};
    // i + 1 < size stops before a trailing unpaired entry.
    for (int i = 0; i + 1 < boxesAndTexts.size(); i += 2)
        insertion.typed.append({boxesAndTexts[i], boxesAndTexts[i + 1]});

    // A fresh session with no settings file. Only the title is typed, so the generated page has no
    // optional lines and matches kHomeBody.
    Session session;
    session.type(QStringLiteral("txtTitle"), QStringLiteral("Home"));
    DialogSeen seen;
    QString textAfter;
    QString textAfterTyping;
    bool modifiedAfter = false;
    // Results are copied into locals and checked after createHtml returns. A QVERIFY inside the
    // lambda would only return from the lambda, while the modal window stayed open.
    const bool closed = session.createHtml([&](CodeWindow& code) {
        caretBeforeBodyEnd(code);
        seen = insert(session, code, insertion);
        textAfter = textOf(code);
        modifiedAfter = codeModified(code);
        // The caret stands right after the fragment: what is typed next follows its CR LF.
        QTest::keyClicks(codeEditor(code), QStringLiteral("X"));
        textAfterTyping = textOf(code);
        // The answer is scripted before Close, because the inserted text leaves the window
        // modified and Close asks first; "No" discards.
        session.desktop.answers = {MsgAnswer::No};
        runCommand(code, QStringLiteral("mnuHTMLFileItem%1").arg(CloseHtml));
    });
    QVERIFY(closed);

    QCOMPARE(seen.name, dialog);
    QCOMPARE(seen.title, caption);
    if (!dialog.isEmpty()) {
        QVERIFY(seen.modalOverCodeWindow);
        QVERIFY(seen.startedEmpty);
        QCOMPARE(seen.focusedBox, focusAtStart);
    }
    // The caret stood at the start of "</BODY>", so the fragment lands between the body and
    // kPageEnd. The next check shows the caret ends up right after the fragment.
    QCOMPARE(textAfter, kHomeBody + fragment + kPageEnd);
    QVERIFY(modifiedAfter);
    QCOMPARE(textAfterTyping, kHomeBody + fragment + QStringLiteral("X") + kPageEnd);
    // The close prompt is the only message shown; the insertion itself asked nothing.
    QCOMPARE(describeMessages(session.desktop), QStringList{kClosePrompt});
    // Zero unscripted counts mean that no message or file dialog came up without a prepared
    // answer.
    QCOMPARE(session.desktop.unscriptedMessages, 0);
    QCOMPARE(session.desktop.unscriptedDialogs, 0);
}

void TestEndToEnd::createInsertSaveCloseAndOpenAgain() {
    Session session;
    typePage(session, kPage);
    // The markup, the ampersand and the non-ASCII letter reach the boxes exactly as typed.
    QCOMPARE(session.pageTexts(), kPage);
    QVERIFY(session.window->isModified());

    const QString saved = session.path(QStringLiteral("garden.html"));
    // The five insertions in the order they are made, then "<HR>" typed by hand. Each fragment
    // ends in CR LF and leaves the caret after it, so each one follows the previous. The Return
    // key shows up as CR LF in the text.
    const QString inserted = QStringLiteral(
        "<FONT SIZE=4><P>Open 9 to 5</P>\r\n"
        "<P></FONT><A HREF=\"harvest-2024.html\"><FONT SIZE=2>Last year</FONT></A>"
        "<FONT SIZE=2> </P>\r\n"
        "<P><A HREF= \"big.jpg\"><IMG SRC= \"small.jpg\"WIDTH=200 HEIGHT=150></P>\r\n"
        "<P></FONT><A HREF=\"mailto:webmaster\"><FONT SIZE=2>webmaster</FONT></A></P>\r\n"
        "</br>\r\n"
        "<HR>\r\n");
    const QString edited = kPageBody + inserted + kPageEnd;

    // First round: generate, insert, type, save, close.
    QString generated, titleAtOpen, titleAfterSave, textAfterSave;
    // Each flag starts opposite to its expected value, so a callback that never ran fails the
    // checks.
    bool modifiedAtOpen = false, modifiedAfterSave = true, pageModifiedInside = true;
    // A QPointer, so the check after closing can tell that the code window was deleted, not only
    // hidden.
    QPointer<CodeWindow> firstWindow;
    const bool firstClosed = session.createHtml([&](CodeWindow& code) {
        firstWindow = &code;
        generated = textOf(code);
        titleAtOpen = code.windowTitle();
        modifiedAtOpen = codeModified(code);
        // Read while the code window is still open: creating HTML already clears the page details
        // window's modified flag.
        pageModifiedInside = session.window->isModified();

        caretBeforeBodyEnd(code);
        insert(session, code,
               {TextItem, "frmText", "Insert Text", {{"txtWebText", "Open 9 to 5"}}});
        insert(session, code,
               {HyperlinkItem,
                "frmHyperlink",
                "Insert Hyperlink",
                {{"txtURLDescription", "Last year"}, {"txtURL", "harvest-2024.html"}}});
        insert(session, code,
               {PictureLinkItem,
                "frmPicturelink",
                "Insert Picture Link",
                {{"txtPicLink", "big.jpg"}, {"txtPicURL", "small.jpg"}},
                true});
        // No description is typed, so the link text becomes the address "webmaster".
        insert(session, code,
               {EmailLinkItem, "frmEMaillink", "Insert Email Link", {{"txtEMail", "webmaster"}}});
        insert(session, code, {BreakItem, {}, {}, {}});
        QTest::keyClicks(codeEditor(code), QStringLiteral("<HR>"));
        QTest::keyClick(codeEditor(code), Qt::Key_Return);

        // The window is untitled, so Save asks for a file name; fileAnswers supplies the chosen
        // path.
        session.desktop.fileAnswers = {saved};
        runCommand(code, QStringLiteral("mnuHTMLFileItem%1").arg(SaveHtml));
        titleAfterSave = code.windowTitle();
        modifiedAfterSave = codeModified(code);
        textAfterSave = textOf(code);

        session.desktop.answers = {MsgAnswer::No};
        runCommand(code, QStringLiteral("mnuHTMLFileItem%1").arg(CloseHtml));
    });
    QVERIFY(firstClosed);

    QCOMPARE(generated, kPageBody + kPageEnd);
    QCOMPARE(titleAtOpen, QStringLiteral("Pagewright - Untitled"));
    // Freshly generated text counts as modified until it is saved.
    QVERIFY(modifiedAtOpen);
    QVERIFY(!pageModifiedInside);
    QCOMPARE(textAfterSave, edited);
    QCOMPARE(titleAfterSave, QStringLiteral("Pagewright - ") + saved);
    QVERIFY(!modifiedAfterSave);
    // The file holds the text in UTF-8 and one CR LF after it.
    QByteArray expectedBytes = edited.toUtf8() + "\r\n";
    // Confirms the non-ASCII title letter is present as multibyte UTF-8, so the byte comparison
    // below also checks the encoding.
    QVERIFY(expectedBytes.contains("Caf\xc3\xa9"));
    QCOMPARE(readBytes(saved), expectedBytes);
    // Exactly one file dialog, the Save dialog. It offered no starting name because the text was
    // untitled.
    QCOMPARE(session.desktop.dialogs.size(), 1);
    QCOMPARE(session.desktop.dialogs[0].kind, FileDialogKind::Save);
    QCOMPARE(session.desktop.dialogs[0].startName, QString());
    QCOMPARE(
        describeMessages(session.desktop),
        QStringList(
            {QStringLiteral("Saved HTML Text to %1 | Saved Text | OK | information").arg(saved),
             kClosePrompt}));

    // Control is back with the page details window; the code window is gone.
    QVERIFY(firstWindow.isNull());
    QVERIFY(!session.window->findChild<CodeWindow*>());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(session.window->isVisible());
    QVERIFY(session.window->isEnabled());
    // The user's next keys go to it, although the closing prompt and the code window both
    // went away at once.
    QVERIFY(QTest::qWaitForWindowActive(session.window.get()));
    // Apart from the page details window, every top-level widget must be hidden; the leftover's
    // objectName names the one that is not.
    for (QWidget* topLevel : QApplication::topLevelWidgets())
        QVERIFY2(topLevel == session.window.get() || !topLevel->isVisible(),
                 qPrintable(topLevel->objectName()));
    // The code-window round leaves the page unmodified, with its texts unchanged.
    QVERIFY(!session.window->isModified());
    QCOMPARE(session.pageTexts(), kPage);

    // Second round: a fresh code window with the generated page, then the saved file.
    session.desktop.messages.clear();
    QString secondGenerated, secondTitle, opened, openedTitle;
    bool secondModified = false, openedModified = true;
    const bool secondClosed = session.createHtml([&](CodeWindow& code) {
        secondGenerated = textOf(code);
        secondTitle = code.windowTitle();
        secondModified = codeModified(code);

        session.desktop.answers = {MsgAnswer::No}; // "Save HTML file?": keep nothing
        session.desktop.fileAnswers = {saved};
        // Open on freshly generated, still modified text first asks "Save HTML file?". The
        // scripted "No" skips saving, and the Open dialog then returns the saved path.
        runCommand(code, QStringLiteral("mnuHTMLFileItem%1").arg(OpenHtml));
        opened = textOf(code);
        openedTitle = code.windowTitle();
        openedModified = codeModified(code);

        session.desktop.answers = {MsgAnswer::No};
        runCommand(code, QStringLiteral("mnuHTMLFileItem%1").arg(CloseHtml));
    });
    QVERIFY(secondClosed);

    QCOMPARE(secondGenerated, kPageBody + kPageEnd);
    QCOMPARE(secondTitle, QStringLiteral("Pagewright - Untitled"));
    QVERIFY(secondModified);
    // The CR LF Save appended is the file's last line end, not part of the text.
    QCOMPARE(opened + QStringLiteral("\r\n"), decodeText(readBytes(saved)));
    // The loaded text equals what was saved, CR LF line ends and UTF-8 letter included.
    QCOMPARE(opened, edited);
    QCOMPARE(openedTitle, QStringLiteral("Pagewright - ") + saved);
    QVERIFY(!openedModified);
    // Dialog records accumulate over both rounds; index 1 is the Open of the second round.
    QCOMPARE(session.desktop.dialogs.size(), 2);
    QCOMPARE(session.desktop.dialogs[1].kind, FileDialogKind::Open);
    QCOMPARE(session.desktop.dialogs[1].startName, QString());
    QCOMPARE(describeMessages(session.desktop),
             QStringList({QStringLiteral("Save HTML file? | Save File? | YesNoCancel | question"),
                          kClosePrompt}));
    // Opening and closing without saving leaves the file's bytes unchanged.
    QCOMPARE(readBytes(saved), expectedBytes);
    QVERIFY(!session.window->findChild<CodeWindow*>());
    QCOMPARE(session.desktop.unscriptedMessages, 0);
    QCOMPARE(session.desktop.unscriptedDialogs, 0);
}

// stored is the settings file's seven values in settings order: title, picture link, picture URL,
// website description, URL, e-mail description, e-mail. shown is what the dialog displays, typed
// what the user enters, and readBack what New later puts into the page.
void TestEndToEnd::settingsBecomeThePageDefaults_data() {
    QTest::addColumn<QStringList>("stored"); // empty: no settings file yet
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("readBack");

    const QStringList none(7, QString());
    const QStringList anna = {"Anna's Caf\u00e9",  "gallery.html",       "images/beans.jpg",
                              "Allotment society", "https://a.example/", "Write to me",
                              "anna@example.org"};
    QTest::newRow("first start") << QStringList() << none << anna << anna;
    // The file keeps values as typed, padding included, and reading them trims blanks. A value of
    // only blanks reads back as empty.
    QTest::newRow("blanks around values")
        << QStringList() << none
        << QStringList{"  Home  ", " big.jpg", "small.jpg ", "Links", "links.htm", "  ", "me"}
        << QStringList{"Home", "big.jpg", "small.jpg", "Links", "links.htm", "", "me"};
    // A stored "  Old  " shows as "Old" in the dialog, so trimming also applies to what the dialog
    // displays.
    QTest::newRow("over stored defaults") << QStringList{"  Old  ", "a", "b", "c", "d", "e", "f"}
                                          << QStringList{"Old", "a", "b", "c", "d", "e", "f"}
                                          << QStringList{"New", "", "b2", "c", "d", "e", "f2"}
                                          << QStringList{"New", "", "b2", "c", "d", "e", "f2"};
}

void TestEndToEnd::settingsBecomeThePageDefaults() {
    QFETCH(QStringList, stored);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, readBack);

    // An empty stored list leaves no settings file at all, as at a first start.
    Session session(stored.isEmpty() ? std::nullopt
                                     : std::optional<QByteArray>(settingsFileBytes(stored)));
    // A page the user has typed and turned into HTML: not modified any more.
    session.type(QStringLiteral("txtWebText"), QStringLiteral("Stays as typed"));
    QVERIFY(session.createHtml([&](CodeWindow& code) {
        session.desktop.answers = {MsgAnswer::No};
        runCommand(code, QStringLiteral("mnuHTMLFileItem%1").arg(CloseHtml));
    }));
    QVERIFY(!session.window->isModified());

    // The dialog's box names in settings order, which is the order of stored, shown and typed.
    const QStringList dialogBoxes = {
        "txtTitleSettings", "txtPicLink",          "txtPicURLSettings", "txtWebsiteDescription",
        "txtURLSettings",   "txtEmailDescription", "txtEmailSettings"};
    QStringList seenAtOpen;
    QString dialogName, dialogTitle;
    const bool handled = session.withModal(
        session.window.get(),
        [&] {
            QTest::mouseClick(session.window->findChild<QPushButton*>("cmdSettings"),
                              Qt::LeftButton);
        },
        [&](QWidget* dialog) {
            dialogName = dialog->objectName();
            dialogTitle = dialog->windowTitle();
            for (int i = 0; i < dialogBoxes.size(); ++i) {
                auto* box = dialog->findChild<QLineEdit*>(dialogBoxes[i]);
                // A missing box returns without clicking OK. withModal then hides the dialog and
                // handled turns false.
                if (!box)
                    return;
                seenAtOpen << box->text();
                // Each box is read before it is replaced; an empty typed value is cleared with
                // Delete.
                typeOver(box, typed[i]);
            }
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdOK")),
                              Qt::LeftButton);
        });
    QVERIFY(handled);
    QCOMPARE(dialogName, QStringLiteral("frmSetting"));
    QCOMPARE(dialogTitle, QStringLiteral("Settings"));
    QCOMPARE(seenAtOpen, shown);

    // The seven boxes hold the values exactly as typed; the page text is untouched.
    const QStringList afterOk = {typed[0], QStringLiteral("Stays as typed"),
                                 typed[1], typed[2],
                                 typed[3], typed[4],
                                 typed[5], typed[6]};
    // Page boxes 0 and 2 to 7 take the seven settings values. Box 1, the web text, is not a
    // setting and keeps what was typed.
    QCOMPARE(session.pageTexts(), afterOk);
    // Pressing OK in the settings dialog marks the page as modified.
    QVERIFY(session.window->isModified());
    // The file holds the typed values untrimmed, each padded to 256 bytes.
    QCOMPARE(readBytes(session.settingsPath()), settingsFileBytes(typed));

    // New on the modified page asks first; "No" resets it to the new defaults, read back.
    session.desktop.answers = {MsgAnswer::No};
    // New on the modified page asks "Save the file?", and the scripted "No" discards the page
    // without saving.
    session.window->findChild<QAction*>(QStringLiteral("mnuTextFileItem%1").arg(NewPage))
        ->trigger();
    // After New, the web text is empty and the other seven boxes hold the settings as read back,
    // trimmed.
    const QStringList afterNew = {readBack[0], QString(),   readBack[1], readBack[2],
                                  readBack[3], readBack[4], readBack[5], readBack[6]};
    QCOMPARE(session.pageTexts(), afterNew);
    QVERIFY(!session.window->isModified());
    QCOMPARE(session.window->windowTitle(), QStringLiteral("Pagewright - Untitled"));
    // The first message is the close prompt from the createHtml round above; the second is New's
    // question.
    QCOMPARE(describeMessages(session.desktop),
             QStringList(
                 {kClosePrompt, QStringLiteral("Save the file? | Save | YesNoCancel | question")}));
    QCOMPARE(session.desktop.unscriptedMessages, 0);
    QCOMPARE(session.desktop.unscriptedDialogs, 0);
}

// answer is a MsgAnswer stored as int. The other columns say whether a save dialog is scripted,
// whether it confirms, whether the program ends and whether the page file gets written.
void TestEndToEnd::exitPromptThroughTheCloseButton_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("scriptSaveDialog"); // a save dialog is expected
    QTest::addColumn<bool>("saveDialogConfirms");
    QTest::addColumn<bool>("programEnds");
    QTest::addColumn<bool>("fileWritten");

    // "Yes" on an untitled page opens a save dialog; confirming it writes the file and the program
    // ends.
    QTest::newRow("yes, saved under a new name")
        << int(MsgAnswer::Yes) << true << true << true << true;
    // Cancelling the save dialog writes nothing and keeps the program running.
    QTest::newRow("yes, save dialog cancelled")
        << int(MsgAnswer::Yes) << true << false << false << false;
    // "No" ends the program without any dialog or file.
    QTest::newRow("no") << int(MsgAnswer::No) << false << false << true << false;
    // "Cancel" neither saves nor ends the program.
    QTest::newRow("cancel") << int(MsgAnswer::Cancel) << false << false << false << false;
}

void TestEndToEnd::exitPromptThroughTheCloseButton() {
    QFETCH(int, answer);
    QFETCH(bool, scriptSaveDialog);
    QFETCH(bool, saveDialogConfirms);
    QFETCH(bool, programEnds);
    QFETCH(bool, fileWritten);

    Session session;
    session.type(QStringLiteral("txtTitle"), QStringLiteral("Anna's Caf\u00e9"));
    session.type(QStringLiteral("txtEMail"), QStringLiteral("anna@example.org"));
    const QString file = session.path(QStringLiteral("page.txt"));
    session.desktop.answers = {MsgAnswer(answer)};
    // The save dialog is scripted only when one is expected; nullopt makes it return as cancelled.
    if (scriptSaveDialog)
        session.desktop.fileAnswers = {saveDialogConfirms ? std::optional<QString>(file)
                                                          : std::nullopt};

    // close() goes through the same close handling as the window's close button.
    session.window->close();

    QStringList expected = {
        QStringLiteral("Save file before exiting? | Save File? | YesNoCancel | question")};
    // Saving an untitled page goes through Save As, whose confirmation uses its own text and no
    // icon.
    if (fileWritten)
        expected
            << QStringLiteral("Saved As HTML Text to %1 | Saved As Text | OK | none").arg(file);
    QCOMPARE(describeMessages(session.desktop), expected);
    QCOMPARE(session.desktop.dialogs.size(), scriptSaveDialog ? 1 : 0);
    QCOMPARE(session.desktop.endProgramCalls, programEnds ? 1 : 0);
    QCOMPARE(session.window->isVisible(), !programEnds);
    QCOMPARE(QFileInfo::exists(file), fileWritten);
    if (fileWritten) {
        // The page file holds each of the eight box values in quotes on its own line, in UTF-8
        // with CR LF line ends, and empty boxes written as "".
        QCOMPARE(readBytes(file), QByteArray("\"Anna's Caf\xc3\xa9\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n"
                                             "\"\"\r\n\"\"\r\n\"\"\r\n\"anna@example.org\"\r\n"));
        // After a successful save the title shows the file's path instead of "Untitled".
        QCOMPARE(session.window->windowTitle(), QStringLiteral("Pagewright - ") + file);
    } else {
        QCOMPARE(session.window->windowTitle(), QStringLiteral("Pagewright - Untitled"));
    }
    // A program that keeps running keeps the page as it was, still to be saved.
    if (!programEnds) {
        QVERIFY(session.window->isModified());
        QCOMPARE(session.box(QStringLiteral("txtTitle"))->text(),
                 QStringLiteral("Anna's Caf\u00e9"));
    }
    // The wait cursor is off again whichever way the prompt was answered.
    QCOMPARE(session.desktop.waitCursor, false);
    QCOMPARE(session.desktop.unscriptedMessages, 0);
    QCOMPARE(session.desktop.unscriptedDialogs, 0);
}

QTEST_MAIN(TestEndToEnd)
#include "test_end_to_end.moc"
