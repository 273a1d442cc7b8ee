// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/file_dialog.h"
#include "gui/platform/qt_platform.h"
#include "support/recording_platform.h"
#include "support/test_util.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <optional>
#include <stdexcept>

using namespace pw;
using pw::test::activeModal;
using pw::test::whenIdle;

// These declarations let the data columns and QFETCH carry the program's own types and
// std::optional<QString>.
Q_DECLARE_METATYPE(pw::Message)
Q_DECLARE_METATYPE(pw::MsgAnswer)
Q_DECLARE_METATYPE(pw::FileDialogKind)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// How the test answers a message box.
enum class Press { Ok, Yes, No, Cancel, Enter, Escape, CloseWindow };

// Used in QCOMPARE so that a failure prints the answer's name rather than a number; any value
// outside the four cases gives "?".
QString answerName(MsgAnswer a) {
    switch (a) {
    case MsgAnswer::Ok:
        return QStringLiteral("Ok");
    case MsgAnswer::Yes:
        return QStringLiteral("Yes");
    case MsgAnswer::No:
        return QStringLiteral("No");
    case MsgAnswer::Cancel:
        return QStringLiteral("Cancel");
    }
    return QStringLiteral("?");
}

// What a real message box showed, taken while it was open.
struct SeenBox {
    // Stays false when no message box is the active modal, so the test can tell a box that never
    // appeared from one with wrong contents.
    bool found = false;
    QString text, title, informativeText;
    // Starts as AutoText, so the PlainText check fails if neither label is found.
    Qt::TextFormat textFormat = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

} // namespace

Q_DECLARE_METATYPE(Press)

class TestPlatform : public QObject {
    Q_OBJECT
private Q_SLOTS:

    void qtFileDialog_data();
    void qtFileDialog();
    void qtFileDialogStartFolder_data();
    void qtFileDialogStartFolder();

    void qtMessageBox_data();
    void qtMessageBox();
    void qtMessageBoxKeepsPathsWhole_data();
    void qtMessageBoxKeepsPathsWhole();

    void clipboardRoundTrip_data();
    void clipboardRoundTrip();
    void clipboardWithoutTextReadsNothing();

    void waitCursorNestsAndRestores();
    void waitCursorRestoredWhenLeftByException();
    void programFolderHasNoTrailingSeparator();
    void endProgramSkipsCloseHandling();
};

// How the user settles on a name in the real dialog.
enum class Pick { Cancel, Type, DoubleClick };
Q_DECLARE_METATYPE(Pick)

void TestPlatform::qtFileDialog_data() {
    // The save rows show the naming rule. "new" becomes "new.html". "old" becomes "old.html" and
    // raises no question, because that is the start file. "index" becomes "index.html", which
    // exists, so the replace question comes; when it is declined, the dialog stays open and
    // nothing is chosen. "notes" names an existing file without an extension and is taken as it
    // stands. A name in quotes is one plain name, and it gets the extension like any other.
    QTest::addColumn<FileDialogKind>("kind");
    QTest::addColumn<QString>("defaultExt");
    QTest::addColumn<Pick>("pick");
    QTest::addColumn<QString>("name");     // typed, or the listed file double-clicked
    QTest::addColumn<QString>("question"); // the question shown, if any
    QTest::addColumn<bool>("replace");     // the answer to it
    QTest::addColumn<QString>("chosen");   // empty: nothing chosen, the dialog was cancelled

    // The folder holds old.html (the window's current file), notes, notes.html and index.html.
    const auto open = FileDialogKind::Open;
    const auto save = FileDialogKind::Save;
    const QString html = QStringLiteral("html");
    const QString none;
    // Builds the exact question text for the file it names, so each row compares the message box
    // text whole.
    const auto replaceQuestion = [](const char* file) {
        return QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(file);
    };
    QTest::newRow("save cancelled")
        << save << html << Pick::Cancel << none << none << false << none;
    QTest::newRow("save, new name typed bare: extension added")
        << save << html << Pick::Type << "new" << none << false << "new.html";
    QTest::newRow("save without default extension")
        << save << none << Pick::Type << "new" << none << false << "new";
    QTest::newRow("save, typed name of the current file: no question")
        << save << html << Pick::Type << "old.html" << none << false << "old.html";
    QTest::newRow("save, current file typed bare: no question")
        << save << html << Pick::Type << "old" << none << false << "old.html";
    QTest::newRow("save, other file picked: asked, replaced")
        << save << html << Pick::DoubleClick << "index.html" << replaceQuestion("index.html")
        << true << "index.html";
    QTest::newRow("save, other file typed bare: asked about it, declined, dialog stays")
        << save << html << Pick::Type << "index" << replaceQuestion("index.html") << false << none;
    QTest::newRow("save, existing file without extension typed: that file")
        << save << html << Pick::Type << "notes" << replaceQuestion("notes") << true << "notes";
    QTest::newRow("save, existing file without extension picked: that file")
        << save << html << Pick::DoubleClick << "notes" << replaceQuestion("notes") << true
        << "notes";
    QTest::newRow("save, name with quotes is that name")
        << save << html << Pick::Type << "My \"notes\" page.html" << none << false
        << "My \"notes\" page.html";
    QTest::newRow("save, name in quotes is not the file inside them")
        << save << html << Pick::Type << "\"notes\"" << none << false << "\"notes\".html";
    QTest::newRow("open, existing file without extension picked")
        << open << html << Pick::DoubleClick << "notes" << none << false << "notes";
    QTest::newRow("open, existing file without extension typed")
        << open << html << Pick::Type << "notes" << none << false << "notes";
    QTest::newRow("open, bare name of a file with the extension")
        << open << html << Pick::Type << "index" << none << false << "index.html";
    QTest::newRow("open, name with quotes names no file: refused")
        << open << html << Pick::Type << "My \"notes\" page.html"
        << "My \"notes\" page.html\nFile not found.\nPlease verify the correct file name was given."
        << false << none;
    QTest::newRow("open cancelled")
        << open << html << Pick::Cancel << none << none << false << none;
}

void TestPlatform::qtFileDialog() {
    QFETCH(FileDialogKind, kind);
    QFETCH(QString, defaultExt);
    QFETCH(Pick, pick);
    QFETCH(QString, name);
    QFETCH(QString, question);
    QFETCH(bool, replace);
    QFETCH(QString, chosen);
    // Every row writes the same four files into a fresh folder and starts the dialog on old.html.
    QTemporaryDir dir;
    for (const char* file : {"old.html", "notes", "notes.html", "index.html"})
        pw::test::writeBytes(dir.filePath(QLatin1String(file)), "x");
    const QString start = dir.filePath(QStringLiteral("old.html"));

    struct Seen {
        // found and the progress flags start false, while native and confirmOverwrite start true,
        // so each check below fails if the dialog was never found or a value was never read.
        bool found = false, listed = false, active = false, stillOpen = false;
        bool native = true, confirmOverwrite = true;
        QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
        QString directory, question;
        QStringList selected;
    } seen;
    // Set up before askFileName blocks in its modal dialog. The handler finds that dialog through
    // activeModal() and does nothing if no file dialog is active.
    whenIdle([&] {
        auto* dialog = qobject_cast<QFileDialog*>(activeModal());
        if (!dialog)
            return;
        seen.found = true;
        // However this ends, a failed check included, the dialog does not stay open.
        const auto closeDialog = qScopeGuard([dialog] {
            // In rows where a declined question or a refused name leaves the dialog open, this
            // reject is what makes askFileName return without a value.
            if (dialog->isVisible())
                dialog->reject();
        });
        seen.acceptMode = dialog->acceptMode();
        seen.native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
        seen.confirmOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        seen.directory = dialog->directory().absolutePath();
        seen.selected = dialog->selectedFiles();
        // A Cancel row does nothing more here: the guard's reject on the way out is the cancel.
        if (pick == Pick::Cancel)
            return;
        // The folder is listed in the background; a user acts once it is shown, and a late
        // listing would otherwise select the start file over the typed name.
        auto* model = dialog->findChild<QFileSystemModel*>();
        // The four entries are the four files written above. qWaitFor gives up after its timeout
        // and leaves listed false, which is checked for every row that is not a cancel.
        seen.listed = QTest::qWaitFor([&] {
            return model && model->rowCount(model->index(dialog->directory().absolutePath())) >= 4;
        });
        dialog->activateWindow();
        seen.active = QTest::qWaitForWindowActive(dialog);
        // Whatever question comes is answered as the row says; a row without one sees none.
        whenIdle([&] {
            auto* box = qobject_cast<QMessageBox*>(activeModal());
            if (!box)
                return;
            seen.question = box->text();
            QAbstractButton* button = box->button(QMessageBox::Yes);
            // Yes is clicked only when the row says replace and the box has a Yes. Otherwise the
            // handler clicks No where the box has one, and else Ok, which is the answer for a box
            // such as the file-not-found one.
            if (!replace || !button)
                button =
                    box->button(box->button(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok);
            QTest::mouseClick(button, Qt::LeftButton);
        });
        if (pick == Pick::Type) {
            // fileNameEdit is the name box of Qt's own, non-native dialog. selectAll makes the
            // typed name replace the preselected start name instead of joining it, and Return then
            // accepts.
            auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(nameBox);
            nameBox->setFocus();
            nameBox->selectAll();
            QTest::keyClicks(nameBox, name);
            QTest::keyClick(nameBox, Qt::Key_Return);
        } else {
            // The list or the detail view, whichever the dialog shows.
            QAbstractItemView* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
            if (!list || !list->isVisible())
                list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(list && list->isVisible() && model);
            const QModelIndex index = model->index(dir.filePath(name));
            // An invalid index means the model does not list the file, so a double-click could not
            // reach it.
            QVERIFY(index.isValid());
            list->scrollTo(index);
            // A double-click as the window system sends it: a click, then the second press
            // as a double-click.
            const QPoint at = list->visualRect(index).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        }
        // Read after the pick: the dialog is still visible when a question was declined or an open
        // name was refused.
        seen.stillOpen = dialog->isVisible();
    });

    QtFileDialogs dialogs;
    const auto result = dialogs.askFileName(nullptr, kind, start, defaultExt, QString());
    QCoreApplication::processEvents(); // the question's answerer, where none was asked

    QVERIFY(seen.found);
    QVERIFY(!seen.native);
    QVERIFY(!seen.confirmOverwrite); // the program asks itself, after the extension rule
    QCOMPARE(seen.acceptMode,
             kind == FileDialogKind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Opening on a current file puts the dialog in that file's folder with exactly that file
    // selected.
    QCOMPARE(seen.directory, QFileInfo(start).absolutePath());
    QCOMPARE(seen.selected, QStringList{start});
    if (pick != Pick::Cancel) {
        QVERIFY(seen.listed);
        QVERIFY(seen.active);
    }
    QCOMPARE(seen.question, question);
    // The dialog should still be open only when a name was picked and yet nothing was chosen, as
    // in the declined and refused rows.
    QCOMPARE(seen.stillOpen, pick != Pick::Cancel && chosen.isEmpty());
    if (chosen.isEmpty())
        QVERIFY(!result.has_value());
    else
        QCOMPARE(result.value_or(QStringLiteral("(nothing)")), dir.filePath(chosen));
    // The dialog writes nothing: every file is as it was, and no other appeared.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             QStringList({"index.html", "notes", "notes.html", "old.html"}));
}

// Where a dialog without a current file opens, and what its title says: never the program's
// own folder, but the last folder chosen in this run, else Documents, else home.
void TestPlatform::qtFileDialogStartFolder_data() {
    QTest::addColumn<bool>("documents"); // the user has a Documents folder
    QTest::addColumn<bool>("chosenBefore");
    QTest::addColumn<QString>("expected"); // relative to the home folder
    // An empty expected folder means the home folder itself; cleanPath below makes the joined path
    // comparable with the dialog's folder even for the empty name.
    QTest::newRow("first dialog, no Documents") << false << false << "";
    QTest::newRow("first dialog, Documents") << true << false << "Documents";
    QTest::newRow("after a file was chosen") << true << true << "site";
}

void TestPlatform::qtFileDialogStartFolder() {
    QFETCH(bool, documents);
    QFETCH(bool, chosenBefore);
    QFETCH(QString, expected);
    QTemporaryDir home;
    // HOME points at a fresh folder so that the home and Documents folders the dialog can fall
    // back to are ones the row controls. The guard puts the old value back however the test ends.
    const QByteArray oldHome = qgetenv("HOME");
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", oldHome); });
    qputenv("HOME", QFile::encodeName(home.path()));
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("site")));
    if (documents)
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    QtFileDialogs dialogs;
    if (chosenBefore) {
        // The first dialog, a save, is answered with a full path into "site", which becomes the
        // last folder chosen; the QVERIFY checks that it returned a name.
        whenIdle([&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(activeModal())) {
                auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                nameBox->setText(home.filePath(QStringLiteral("site/page.html")));
                QTest::keyClick(nameBox, Qt::Key_Return);
            }
        });
        QVERIFY(dialogs.askFileName(nullptr, FileDialogKind::Save, {}, {}, QStringLiteral("A")));
    }
    QString directory, title;
    whenIdle([&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(activeModal())) {
            directory = dialog->directory().absolutePath();
            title = dialog->windowTitle();
            // Rejected right after it is read, so askFileName returns nothing, as checked below.
            dialog->reject();
        }
    });
    const auto result =
        dialogs.askFileName(nullptr, FileDialogKind::Open, {}, {}, QStringLiteral("Open Page"));
    QVERIFY(!result);
    QCOMPARE(title, QStringLiteral("Open Page"));
    QCOMPARE(directory, QDir::cleanPath(home.filePath(expected)));
}

// A path is one word to the message box: it is shown on one line, not broken in its middle.
void TestPlatform::qtMessageBoxKeepsPathsWhole_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("short") << "/home/ann/page.html";
    QTest::newRow("deep folder") << "/home/ann/Documents/Websites/allotment-society/2026/"
                                    "summer-harvest/index.html";
}

void TestPlatform::qtMessageBoxKeepsPathsWhole() {
    QFETCH(QString, path);
    // The curly quotes and the colon sit right against the path, so they are measured with it as
    // one unbroken run.
    const QString detail =
        QStringLiteral("Could not save \u201C%1\u201D: No space left on device").arg(path);
    int labelWidth = 0;
    // Starting at -1 keeps the first check failing if the informative label is never found.
    int pathWidth = -1;
    whenIdle([&] {
        auto* box = qobject_cast<QMessageBox*>(activeModal());
        if (!box)
            return;
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        if (label) {
            // The contents rect width is the room the text has inside the label, margins excluded.
            labelWidth = label->contentsRect().width();
            pathWidth =
                label->fontMetrics().horizontalAdvance(QStringLiteral("\u201C%1\u201D:").arg(path));
        }
        box->accept();
    });
    QtMessageBoxes boxes;
    boxes.show(nullptr, Message::ok(QStringLiteral("There was a file error."),
                                    QStringLiteral("File Error"), MsgIcon::None, detail));
    QVERIFY(pathWidth > 0);
    // A label at least as wide as the quoted path can hold it on one line; the failure message
    // gives both widths.
    QVERIFY2(labelWidth >= pathWidth,
             qPrintable(QStringLiteral("%1 < %2").arg(labelWidth).arg(pathWidth)));
}

void TestPlatform::qtMessageBox_data() {
    QTest::addColumn<Message>("message");
    QTest::addColumn<Press>("press");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QMessageBox::Icon>("icon");

    // saved has no title and no icon, so the rows expect the application's name as the title and
    // no icon. failed supplies a title, an icon and a detail. markup carries tags and an ampersand
    // that must appear as typed.
    const Message saved = Message::ok(QStringLiteral("Saved HTML Text to /w/a.html"));
    const Message failed =
        Message::ok(QStringLiteral("There was a file error."), QStringLiteral("File Error"),
                    MsgIcon::Information, QStringLiteral("No space left on device"));
    const Message question =
        Message::yesNoCancel(QStringLiteral("Save HTML file before exiting?"), QString());
    const Message titled = Message::yesNoCancel(QStringLiteral("Save changes?"),
                                                QStringLiteral("Pagewright - Settings"));
    const Message yesCancel =
        Message::yesCancel(QStringLiteral("Save it as UTF-8 instead?"), QString());
    const Message markup =
        Message::ok(QStringLiteral("<b>not bold</b> & <i>/w/x.html</i>"), QStringLiteral("Plain"),
                    MsgIcon::Question, QStringLiteral("<p>reason</p>"));

    const QString app = QStringLiteral("Pagewright");
    QTest::newRow("ok, no title") << saved << Press::Ok << MsgAnswer::Ok << app
                                  << QMessageBox::NoIcon;
    QTest::newRow("ok by Enter") << saved << Press::Enter << MsgAnswer::Ok << app
                                 << QMessageBox::NoIcon;
    // Escape on an Ok-only box still answers Ok.
    QTest::newRow("ok box escaped")
        << saved << Press::Escape << MsgAnswer::Ok << app << QMessageBox::NoIcon;
    QTest::newRow("ok with detail and icon")
        << failed << Press::Ok << MsgAnswer::Ok << QStringLiteral("File Error")
        << QMessageBox::Information;
    QTest::newRow("markup shown as typed")
        << markup << Press::Ok << MsgAnswer::Ok << QStringLiteral("Plain") << QMessageBox::Question;
    QTest::newRow("yes") << question << Press::Yes << MsgAnswer::Yes << app
                         << QMessageBox::Question;
    QTest::newRow("no") << question << Press::No << MsgAnswer::No << app << QMessageBox::Question;
    QTest::newRow("cancel") << question << Press::Cancel << MsgAnswer::Cancel << app
                            << QMessageBox::Question;
    QTest::newRow("Enter presses Yes")
        << titled << Press::Enter << MsgAnswer::Yes << QStringLiteral("Pagewright - Settings")
        << QMessageBox::Question;
    QTest::newRow("Escape is Cancel")
        << question << Press::Escape << MsgAnswer::Cancel << app << QMessageBox::Question;
    // Closing a question box counts as Cancel, the same as Escape.
    QTest::newRow("closing the window is Cancel")
        << question << Press::CloseWindow << MsgAnswer::Cancel << app << QMessageBox::Question;
    QTest::newRow("yes or cancel: Enter is Yes")
        << yesCancel << Press::Enter << MsgAnswer::Yes << app << QMessageBox::Question;
    QTest::newRow("yes or cancel: Escape is Cancel")
        << yesCancel << Press::Escape << MsgAnswer::Cancel << app << QMessageBox::Question;
    QTest::newRow("yes or cancel: closing is Cancel")
        << yesCancel << Press::CloseWindow << MsgAnswer::Cancel << app << QMessageBox::Question;
}

void TestPlatform::qtMessageBox() {
    QFETCH(Message, message);
    QFETCH(Press, press);
    QFETCH(MsgAnswer, answer);
    QFETCH(QString, title);
    QFETCH(QMessageBox::Icon, icon);

    SeenBox seen;
    whenIdle([&] {
        auto* box = qobject_cast<QMessageBox*>(activeModal());
        if (!box)
            return;
        seen.found = true;
        seen.text = box->text();
        seen.title = box->windowTitle();
        seen.informativeText = box->informativeText();
        // The main label's format is read first. The informative label's format replaces it only
        // when that one is not plain, so a rich format on either label fails the PlainText check.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            seen.textFormat = label->textFormat();
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
            label && label->textFormat() != Qt::PlainText)
            seen.textFormat = label->textFormat();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        // standardButton maps the default push button back to its enum value, giving NoButton if
        // it is not a standard button.
        seen.defaultButton = box->standardButton(box->defaultButton());
        switch (press) {
        case Press::Ok:
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            break;
        case Press::Yes:
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            break;
        case Press::No:
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
            break;
        case Press::Cancel:
            QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
            break;
        case Press::Enter:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case Press::Escape:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case Press::CloseWindow:
            box->close();
            break;
        }
    });

    QtMessageBoxes boxes;
    const MsgAnswer result = boxes.show(nullptr, message);

    QVERIFY2(seen.found, "no message box was open");
    QCOMPARE(answerName(result), answerName(answer));
    QCOMPARE(seen.text, message.text);
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.informativeText, message.detail);
    QCOMPARE(seen.textFormat, Qt::PlainText);
    QCOMPARE(seen.icon, icon);
    // Both question kinds expect Yes as the default, which is why Enter answers Yes; an Ok box has
    // Ok alone as its default.
    if (message.buttons == MsgButtons::YesNoCancel) {
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(seen.defaultButton, QMessageBox::Yes);
    } else if (message.buttons == MsgButtons::YesCancel) {
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::Cancel);
        QCOMPARE(seen.defaultButton, QMessageBox::Yes);
    } else {
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(seen.defaultButton, QMessageBox::Ok);
    }
    // Once show has returned, no modal may be left open.
    QVERIFY(!activeModal());
}

void TestPlatform::clipboardRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("one line") << QStringLiteral("<P>Hello</P>");
    QTest::newRow("lines and tabs") << QStringLiteral("<HTML>\r\n\t<BODY>\r\n</HTML>");
    QTest::newRow("beyond ASCII") << QStringLiteral(u"caf\u00E9 \u20AC \U0001F600");
    QTest::newRow("blanks only") << QStringLiteral("   ");
    QTest::newRow("the empty text") << QString(); // is text: Copy with nothing selected
}

// text() gives a value whenever text was set, even empty text, and nullopt after clear(), so the
// two cases stay apart.
void TestPlatform::clipboardRoundTrip() {
    QFETCH(QString, text);
    QtClipboard clipboard;
    clipboard.setText(text);
    QCOMPARE(clipboard.text(), std::optional<QString>(text));
    clipboard.clear();
    QCOMPARE(clipboard.text(), std::nullopt);
}

void TestPlatform::clipboardWithoutTextReadsNothing() {
    // setMimeData takes ownership of data, so it is not deleted here. The clipboard then holds
    // only binary data, and text() must report that there is no text.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("application/octet-stream"), "\x01\x02");
    QGuiApplication::clipboard()->setMimeData(data);
    QtClipboard clipboard;
    QCOMPARE(clipboard.text(), std::nullopt);
}

// Each WaitCursor turns the wait cursor on. Restoring the inner one leaves the outer one's cursor
// in place, and restoring the outer one leaves no override cursor at all.
void TestPlatform::waitCursorNestsAndRestores() {
    QtDesktop desktop;
    QVERIFY(!QApplication::overrideCursor());
    {
        WaitCursor outer(desktop);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            WaitCursor inner(desktop);
            inner.restore();
            QVERIFY(QApplication::overrideCursor()); // the outer one still holds
        }
        outer.restore();
        QVERIFY(!QApplication::overrideCursor());
    }
    // A stray "off" must not take away a cursor someone else set.
    QApplication::setOverrideCursor(Qt::CrossCursor);
    desktop.setWaitCursor(false);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // Removed so that later tests start with no override cursor.
    QApplication::restoreOverrideCursor();
    QVERIFY(!QApplication::overrideCursor());
}

void TestPlatform::waitCursorRestoredWhenLeftByException() {
    QtDesktop desktop;
    try {
        // Leaving the try block by the exception destroys busy, and that alone must restore the
        // cursor.
        WaitCursor busy(desktop);
        throw std::runtime_error("disk vanished");
    } catch (const std::runtime_error&) {
    }
    QVERIFY(!QApplication::overrideCursor());
}

void TestPlatform::programFolderHasNoTrailingSeparator() {
    QtDesktop desktop;
    const QString folder = desktop.programFolder();
    QVERIFY(!folder.isEmpty());
    QVERIFY(!folder.endsWith(QLatin1Char('/')));
    QVERIFY(QFileInfo(folder).isDir());
    // Compared through canonical paths, so links or ".." in either path do not matter; the folder
    // must be the one that holds the running executable.
    QCOMPARE(QFileInfo(folder).canonicalFilePath(),
             QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath());
}

namespace {
// Counts close events so the test can show that endProgram never sent one.
class CountingWindow : public QWidget {
public:
    int closeEvents = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closeEvents;
        QWidget::closeEvent(event);
    }
};
} // namespace

void TestPlatform::endProgramSkipsCloseHandling() {
    // Ended from inside a modal dialog: both loops end, no window is asked to close, and
    // every window is gone from the screen.
    CountingWindow main;
    main.show();
    QtDesktop desktop;
    bool dialogReturned = false;
    bool dialogWasOpen = false;
    // The outer handler runs inside QApplication::exec below and opens a modal dialog on the main
    // window. The inner handler runs inside the dialog's own loop, records whether that dialog is
    // the active modal, and ends the program from there.
    whenIdle([&] {
        QDialog dialog(&main);
        whenIdle([&] {
            dialogWasOpen = activeModal() == &dialog;
            desktop.endProgram();
        });
        dialog.exec();
        // Reached only if endProgram also ends the dialog's loop, not just the application's.
        dialogReturned = true;
    });
    // Returns only once endProgram has ended the main loop, and 0 is the exit code expected.
    const int code = QApplication::exec();
    QCOMPARE(code, 0);
    QVERIFY(dialogWasOpen);
    QVERIFY(dialogReturned);
    QCOMPARE(main.closeEvents, 0);
    QVERIFY(!main.isVisible());
}

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
