// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's commands on a real QsciScintilla, through their real dialogs and real keys.
#include "gui/editor/editor_commands.h"
#include "gui/editor/qsci.h"
#include "support/modal_run.h"
#include "support/recording_platform.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace pw;
using pw::test::RecordingPlatform;
using Sci = QsciScintillaBase;

namespace {

// A window holding a UTF-8 editor and its commands, shown and active, the editor focused.
struct Editor {
    // Members are destroyed in reverse order, so commands, which holds a reference to *editor,
    // goes before window deletes the editor through its layout. platform records the messages and
    // URLs, and notices collects each notice the commands emit.
    RecordingPlatform platform;
    QWidget window;
    QsciScintilla* editor;
    std::unique_ptr<EditorCommands> commands;
    QStringList notices;

    explicit Editor(const QByteArray& text = {}) {
        auto* layout = new QVBoxLayout(&window);
        editor = new QsciScintilla;
        // Set before the text goes in, so positions and lengths throughout the tests count UTF-8
        // bytes.
        editor->setUtf8(true);
        layout->addWidget(editor);
        editor->SendScintilla(Sci::SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()),
                              text.constData());
        // The starting text is not an undo step, so Undo starts disabled.
        editor->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
        commands = std::make_unique<EditorCommands>(platform.platform(), *editor, &window);
        QObject::connect(commands.get(), &EditorCommands::notice,
                         [this](const QString& text) { notices << text; });
        // Sets the actions' enabled state for the starting text before any change is reported.
        commands->updateActions();
        window.resize(600, 400);
        window.show();
        activate();
    }
    // The offscreen platform does not give the activation back once a dialog has closed, as
    // a desktop's window manager does.
    void activate() {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Focus is set after activation so key clicks sent to the editor reach it.
        editor->setFocus();
    }
    long send(unsigned int message, unsigned long w = 0, long l = 0) {
        return editor->SendScintilla(message, w, l);
    }
    QByteArray text() { return editor->text().toUtf8(); }
    void setCaret(long position) { send(Sci::SCI_GOTOPOS, static_cast<unsigned long>(position)); }
    long selectionStart() { return send(Sci::SCI_GETSELECTIONSTART); }
    long selectionEnd() { return send(Sci::SCI_GETSELECTIONEND); }
    QAction* action(const char* name) {
        // Finds an action by its objectName among the Edit menu's actions. An unknown name stops
        // the run through qFatal instead of returning null.
        for (QAction* a : commands->editMenuActions())
            if (a->objectName() == QLatin1String(name))
                return a;
        qFatal("no action %s", name);
    }
};

QWidget* modal() {
    // The lambdas calling this run while a modal dialog should be open; none open is fatal.
    QWidget* dialog = test::activeModal();
    if (!dialog)
        qFatal("no dialog is showing");
    return dialog;
}

template <class Control> Control* in(QWidget* dialog, const char* name) {
    return test::control<Control>(*dialog, QLatin1String(name));
}

// Fills the open Find or Replace dialog's boxes and options.
void fillSearch(QWidget* dialog, const QString& what, bool matchCase, bool wholeWord) {
    in<QLineEdit>(dialog, "txtFind")->setText(what);
    in<QCheckBox>(dialog, "chkMatchCase")->setChecked(matchCase);
    in<QCheckBox>(dialog, "chkWholeWord")->setChecked(wholeWord);
}

// Searches through the Find dialog, as the user does.
void findThroughDialog(Editor& e, const QString& what, bool matchCase, bool wholeWord, bool up) {
    // Queued before find(), because find() opens the dialog modally. The lambda runs once the
    // event loop is idle with the dialog showing, fills it in and clicks Find Next.
    test::whenIdle([&] {
        QWidget* dialog = modal();
        fillSearch(dialog, what, matchCase, wholeWord);
        in<QRadioButton>(dialog, up ? "optUp" : "optDown")->setChecked(true);
        QTest::mouseClick(in<QPushButton>(dialog, "cmdFindNext"), Qt::LeftButton);
    });
    e.commands->find();
}

} // namespace

class TestEditorCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void find_data();
    void find();
    void findAgain_data();
    void findAgain();
    void replace_data();
    void replace();
    void goToLine_data();
    void goToLine();
    void enabledState_data();
    void enabledState();
    void shortcuts_data();
    void shortcuts();
    void escapeClosesNothing_data();
    void escapeClosesNothing();
};

void TestEditorCommands::find_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("start"); // of the selected match, in bytes; -1: not found
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("wrapped");

    // Matches of "one" start at bytes 0, 8 ("ONE") and 16. From caret 1 the match at 0 is already
    // behind, so the any-case search selects 8..11, and match case skips to 16..19.
    const QByteArray ones = "one two ONE two one";
    QTest::newRow("any case, from the caret")
        << ones << 1 << "one" << false << false << false << 8 << 11 << false;
    QTest::newRow("match case") << ones << 1 << "one" << true << false << false << 16 << 19
                                << false;
    QTest::newRow("part of a word")
        << QByteArray("bone one") << 0 << "one" << false << false << false << 1 << 4 << false;
    QTest::newRow("whole word") << QByteArray("bone one") << 0 << "one" << false << true << false
                                << 5 << 8 << false;
    QTest::newRow("wraps at the end")
        << ones << 17 << "two" << false << false << false << 4 << 7 << true;
    QTest::newRow("up") << ones << 19 << "one" << false << false << true << 16 << 19 << false;
    QTest::newRow("up from the middle")
        << ones << 11 << "one" << true << false << true << 0 << 3 << false;
    // Upward from byte 2 no "two" lies before, so the search wraps to the last "two", 12..15.
    QTest::newRow("up wraps at the start")
        << ones << 2 << "two" << false << false << true << 12 << 15 << true;
    QTest::newRow("non-ASCII, any case, in bytes")
        << QByteArray("\xc3\x84PFEL \xc3\xa4pfel") << 1 << QString::fromUtf8("\xc3\xa4pfel")
        << false << false << false << 7 << 13 << false;
    QTest::newRow("across a CR LF")
        << QByteArray("a\r\nb a") << 0 << "a b" << false << false << false << -1 << -1 << false;
    QTest::newRow("not found") << ones << 3 << "three" << false << false << false << -1 << -1
                               << false;
}

void TestEditorCommands::find() {
    QFETCH(QByteArray, text);
    QFETCH(int, caret);
    QFETCH(QString, what);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(bool, up);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(bool, wrapped);

    Editor e(text);
    e.setCaret(caret);
    findThroughDialog(e, what, matchCase, wholeWord, up);

    if (start < 0) {
        // The selection stays, and the user is told plainly.
        QCOMPARE(e.selectionStart(), caret);
        QCOMPARE(e.selectionEnd(), caret);
        QCOMPARE(e.platform.messageTexts(),
                 QStringList{QStringLiteral("Cannot find \"%1\".").arg(what)});
        // The failure goes out as a platform message, never as a notice.
        QVERIFY(e.notices.isEmpty());
        return;
    }
    QCOMPARE(e.selectionStart(), start);
    QCOMPARE(e.selectionEnd(), end);
    QVERIFY(e.platform.messages.isEmpty());
    // A wrap is reported as a notice that names the side searched past: "start" going up, "end"
    // going down.
    QCOMPARE(e.notices.size(), wrapped ? 1 : 0);
    if (wrapped)
        QVERIFY(e.notices.first().contains(up ? QStringLiteral("start") : QStringLiteral("end")));
}

// F3 and Shift+F3 go on from the last match, each way, with the last search's options.
void TestEditorCommands::findAgain_data() {
    QTest::addColumn<QString>("keys"); // n: Find Next, p: Find Previous
    QTest::addColumn<QList<int>>("starts");
    QTest::addColumn<int>("notices");

    // "cat Cat cat": the dialog's search (match case) selects 0, from the start.
    QTest::newRow("next, next wraps") << "nn" << QList<int>{8, 0} << 1;
    // Matches are at 0 and 8. Shift+F3 from 0 wraps to 8 with the one notice, then goes back to 0.
    QTest::newRow("previous wraps, previous") << "pp" << QList<int>{8, 0} << 1;
    QTest::newRow("next then back") << "np" << QList<int>{8, 0} << 0;
}

void TestEditorCommands::findAgain() {
    QFETCH(QString, keys);
    QFETCH(QList<int>, starts);
    QFETCH(int, notices);

    Editor e("cat Cat cat");
    findThroughDialog(e, QStringLiteral("cat"), true, false, false);
    QCOMPARE(e.selectionStart(), 0);
    // The dialog took the activation, so it is given back before the keys are sent to the editor.
    e.activate();
    for (int i = 0; i < keys.size(); ++i) {
        if (keys[i] == QLatin1Char('n'))
            QTest::keyClick(e.editor, Qt::Key_F3);
        else
            QTest::keyClick(e.editor, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(e.selectionStart(), starts[i]);
        QCOMPARE(e.selectionEnd(), starts[i] + 3);
    }
    QCOMPARE(e.notices.size(), notices);
    QVERIFY(e.platform.messages.isEmpty());
}

void TestEditorCommands::replace_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("selected"); // bytes selected from the start before the dialog opens
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("with");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QString>("clicks"); // f: Find Next, r: Replace, a: Replace All
    QTest::addColumn<QByteArray>("result");
    QTest::addColumn<QByteArray>("afterOneUndo");
    QTest::addColumn<QString>("notice");

    const QByteArray cats = "a cat,\r\na Cat, a category";
    // Whole word, any case: "cat" and "Cat" are replaced, "category" is not. The one Undo below
    // brings back the whole text.
    QTest::newRow("replace all is one undo step")
        << cats << 0 << "cat"
        << "dog" << false << true << "a" << QByteArray("a dog,\r\na dog, a category") << cats
        << "2 replaced.";
    QTest::newRow("replace all, match case")
        << cats << 0 << "cat"
        << "dog" << true << false << "a" << QByteArray("a dog,\r\na Cat, a dogegory") << cats
        << "2 replaced.";
    QTest::newRow("replacement holding the text")
        << QByteArray("a a") << 0 << "a"
        << "aa" << false << false << "a" << QByteArray("aa aa") << QByteArray("a a")
        << "2 replaced.";
    QTest::newRow("replace all, none")
        << cats << 0 << "bird"
        << "dog" << false << false << "a" << cats << cats << "Cannot find \"bird\".";
    // Replace first selects a match, then replaces only a selected match.
    QTest::newRow("replace selects, then replaces")
        << QByteArray("x cat cat") << 0 << "cat"
        << "dog" << false << false << "rr" << QByteArray("x dog cat") << QByteArray("x cat cat")
        << "";
    QTest::newRow("a selection that is no match stays")
        << QByteArray("x cat cat") << 1 << "cat"
        << "dog" << false << false << "r" << QByteArray("x cat cat") << QByteArray("x cat cat")
        << "";
    QTest::newRow("each replace is its own step")
        << QByteArray("x cat cat") << 0 << "cat"
        << "dog" << false << false << "frr" << QByteArray("x dog dog") << QByteArray("x dog cat")
        << "Cannot find \"cat\".";
    QTest::newRow("find next wraps")
        << QByteArray("cat x") << 0 << "cat"
        << "dog" << false << false << "ff" << QByteArray("cat x") << QByteArray("cat x")
        << "Passed the end of the text; continued from the start.";
}

void TestEditorCommands::replace() {
    QFETCH(QByteArray, text);
    QFETCH(int, selected);
    QFETCH(QString, what);
    QFETCH(QString, with);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(QString, clicks);
    QFETCH(QByteArray, result);
    QFETCH(QByteArray, afterOneUndo);
    QFETCH(QString, notice);

    Editor e(text);
    // Anchor at 0 and caret at the given byte, so "selected" bytes from the start are selected.
    e.send(Sci::SCI_SETSEL, 0, selected);
    QString shown;
    test::whenIdle([&] {
        QWidget* dialog = modal();
        fillSearch(dialog, what, matchCase, wholeWord);
        in<QLineEdit>(dialog, "txtReplace")->setText(with);
        for (const QChar click : clicks) {
            const char* button = click == QLatin1Char('f')   ? "cmdFindNext"
                                 : click == QLatin1Char('r') ? "cmdReplace"
                                                             : "cmdReplaceAll";
            QTest::mouseClick(in<QPushButton>(dialog, button), Qt::LeftButton);
        }
        // Read before Close, while the dialog still exists.
        shown = in<QLabel>(dialog, "lblNotice")->text();
        QTest::mouseClick(in<QPushButton>(dialog, "cmdClose"), Qt::LeftButton);
    });
    e.commands->replace();

    QCOMPARE(e.text(), result);
    QCOMPARE(shown, notice);
    // The Replace dialog reports in its own label, never through the platform.
    QVERIFY(e.platform.messages.isEmpty());
    e.action("mnuEditUndo")->trigger();
    QCOMPARE(e.text(), afterOneUndo);
}

void TestEditorCommands::goToLine_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("line"); // where the caret ends, 1 the first; 0: where it was
    QTest::addColumn<bool>("refused");

    QTest::newRow("first") << "1" << 1 << false;
    QTest::newRow("middle") << "150" << 150 << false;
    QTest::newRow("last") << "300" << 300 << false;
    QTest::newRow("zero") << "0" << 0 << true;
    QTest::newRow("past the last") << "301" << 0 << true;
    QTest::newRow("not a number") << "x" << 0 << true;
}

void TestEditorCommands::goToLine() {
    QFETCH(QString, typed);
    QFETCH(int, line);
    QFETCH(bool, refused);

    // 300 lines with every kind of line end.
    QByteArray text;
    const char* ends[] = {"\r\n", "\n", "\r"};
    for (int i = 1; i <= 300; ++i)
        text += "line " + QByteArray::number(i) + (i < 300 ? ends[i % 3] : "");
    Editor e(text);
    const long start = e.send(Sci::SCI_POSITIONFROMLINE, 9) + 2; // inside line 10
    e.setCaret(start);
    bool stayedOpen = false;
    test::whenIdle([&] {
        QWidget* dialog = modal();
        // The guard closes the dialog on every path, including a failed check, so goToLine()
        // returns.
        const auto closing = qScopeGuard([dialog] { dialog->close(); });
        QLineEdit* box = in<QLineEdit>(dialog, "txtLine");
        QCOMPARE(box->text(), QStringLiteral("10"));
        // Selecting all first makes the typed keys replace the "10" and not append to it.
        box->selectAll();
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
        // A refused number leaves the dialog open for another try; an accepted one closes it.
        stayedOpen = dialog->isVisible();
    });
    e.commands->goToLine();

    QCOMPARE(stayedOpen, refused);
    QCOMPARE(e.platform.messageTexts(),
             refused ? QStringList{QStringLiteral("Enter a line number from 1 to 300.")}
                     : QStringList{});
    if (refused) {
        QCOMPARE(e.send(Sci::SCI_GETCURRENTPOS), start);
        return;
    }
    const long caret = e.send(Sci::SCI_GETCURRENTPOS);
    // The caret lands at the start of the chosen line, and the check below requires that line to
    // be on screen.
    QCOMPARE(caret, e.send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line - 1)));
    const long first = e.send(Sci::SCI_GETFIRSTVISIBLELINE);
    QVERIFY2(first <= line - 1 && line - 1 < first + e.send(Sci::SCI_LINESONSCREEN),
             qPrintable(QStringLiteral("first visible line %1").arg(first + 1)));
}

void TestEditorCommands::enabledState_data() {
    // t: type "ab", u: Undo, r: Redo, l: load a text as Open does (no undo history),
    // x: empty the text through Scintilla, f: a search through the Find dialog
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("undo");
    QTest::addColumn<bool>("redo");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<bool>("findAgain");

    QTest::newRow("empty") << "" << false << false << false << false;
    QTest::newRow("typed") << "t" << true << false << true << false;
    // Undo emptied the text, so Select All has nothing to select.
    QTest::newRow("typed, undone") << "tu" << false << true << false << false;
    QTest::newRow("typed, undone, redone") << "tur" << true << false << true << false;
    QTest::newRow("loaded") << "l" << false << false << true << false;
    // Loading drops the history of the typing before it, so neither Undo nor Redo is enabled.
    QTest::newRow("typed, then loaded") << "tl" << false << false << true << false;
    // Emptying through Scintilla is itself an undo step, so Undo is enabled while Select All is
    // not.
    QTest::newRow("emptied") << "lx" << true << false << false << false;
    QTest::newRow("typed, then emptied") << "tx" << true << false << false << false;
    // Find Next and Find Previous become enabled only after a search has been made.
    QTest::newRow("searched") << "lf" << false << false << true << true;
}

void TestEditorCommands::enabledState() {
    QFETCH(QString, steps);
    QFETCH(bool, undo);
    QFETCH(bool, redo);
    QFETCH(bool, selectAll);
    QFETCH(bool, findAgain);

    Editor e;
    for (const QChar step : steps) {
        switch (step.toLatin1()) {
        case 't':
            QTest::keyClicks(e.editor, QStringLiteral("ab"));
            break;
        case 'u':
            e.action("mnuEditUndo")->trigger();
            break;
        case 'r':
            e.action("mnuEditRedo")->trigger();
            break;
        case 'l': {
            // As Open loads a file: no undo collected, then the history emptied (which
            // Scintilla does not report, so the window tells the commands).
            const QByteArray text = "<p>loaded</p>";
            // Undo collection is off while loading, so the load itself is no step. The buffer is
            // then emptied of earlier steps, and the save point is set.
            e.send(Sci::SCI_SETUNDOCOLLECTION, 0);
            e.send(Sci::SCI_CLEARALL);
            e.editor->SendScintilla(Sci::SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()),
                                    text.constData());
            e.send(Sci::SCI_SETUNDOCOLLECTION, 1);
            e.send(Sci::SCI_EMPTYUNDOBUFFER);
            e.send(Sci::SCI_SETSAVEPOINT);
            e.commands->updateActions();
            break;
        }
        case 'x':
            e.send(Sci::SCI_CLEARALL);
            break;
        case 'f':
            findThroughDialog(e, QStringLiteral("loaded"), false, false, false);
            break;
        }
    }
    // The actions follow a change once it has been made, after the change's own event.
    QCoreApplication::processEvents();
    QCOMPARE(e.action("mnuEditUndo")->isEnabled(), undo);
    QCOMPARE(e.action("mnuEditRedo")->isEnabled(), redo);
    QCOMPARE(e.action("mnuEditSelectAll")->isEnabled(), selectAll);
    QCOMPARE(e.action("mnuEditFindNext")->isEnabled(), findAgain);
    QCOMPARE(e.action("mnuEditFindPrevious")->isEnabled(), findAgain);
}

// The keys reach the actions, not Scintilla's own key map, while the editor has the focus.
void TestEditorCommands::shortcuts_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    const int ctrl = Qt::ControlModifier;
    QTest::newRow("Ctrl+Z") << "mnuEditUndo" << int(Qt::Key_Z) << ctrl;
    QTest::newRow("Ctrl+Shift+Z") << "mnuEditRedo" << int(Qt::Key_Z)
                                  << int(ctrl | Qt::ShiftModifier);
    QTest::newRow("Ctrl+Y") << "mnuEditRedo" << int(Qt::Key_Y) << ctrl;
    QTest::newRow("Ctrl+A") << "mnuEditSelectAll" << int(Qt::Key_A) << ctrl;
    QTest::newRow("Ctrl+F") << "mnuEditFind" << int(Qt::Key_F) << ctrl;
    QTest::newRow("F3") << "mnuEditFindNext" << int(Qt::Key_F3) << 0;
    QTest::newRow("Shift+F3") << "mnuEditFindPrevious" << int(Qt::Key_F3) << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+H") << "mnuEditReplace" << int(Qt::Key_H) << ctrl;
    QTest::newRow("Ctrl+G") << "mnuEditGoToLine" << int(Qt::Key_G) << ctrl;
    // The window's own Cut, given its key.
    QTest::newRow("Ctrl+X") << "mnuEditItem0" << int(Qt::Key_X) << ctrl;
}

void TestEditorCommands::shortcuts() {
    QFETCH(QString, action);
    QFETCH(int, key);
    QFETCH(int, modifiers);

    // Every action can act: text typed and one step undone, and a search made.
    Editor e;
    // Two undo steps: typing elsewhere starts a new one.
    QTest::keyClicks(e.editor, QStringLiteral("ab"));
    e.setCaret(0);
    QTest::keyClicks(e.editor, QStringLiteral("cd"));
    e.action("mnuEditUndo")->trigger();
    QCOMPARE(e.text(), QByteArray("ab"));
    findThroughDialog(e, QStringLiteral("ab"), false, false, false);
    e.activate();
    QVERIFY(e.editor->hasFocus());

    QAction cut(&e.window);
    cut.setObjectName(QStringLiteral("mnuEditItem0"));
    cut.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    e.window.addAction(&cut);
    // A window action handed to the commands: Ctrl+X must trigger it, not Scintilla's own Cut.
    e.commands->giveKeysTo({&cut});
    QAction* target = action == cut.objectName() ? &cut : e.action(action.toLatin1().constData());
    // The key must trigger the action exactly once.
    QSignalSpy triggered(target, &QAction::triggered);
    // A dialog the key opens is closed again.
    if (action.endsWith(QLatin1String("Find")) || action.endsWith(QLatin1String("Replace")) ||
        action.endsWith(QLatin1String("GoToLine")))
        test::whenIdle([] { modal()->close(); });
    QTest::keyClick(e.editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(triggered.count(), 1);
}

// As in every dialog of the program, Escape never throws away what the user typed.
void TestEditorCommands::escapeClosesNothing_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("Find") << "mnuEditFind";
    QTest::newRow("Replace") << "mnuEditReplace";
    QTest::newRow("Go to Line") << "mnuEditGoToLine";
}

void TestEditorCommands::escapeClosesNothing() {
    QFETCH(QString, action);

    Editor e("one");
    bool stayedOpen = false;
    test::whenIdle([&] {
        QWidget* dialog = modal();
        // A failed check leaves the lambda early; the dialog still closes.
        const auto closing = qScopeGuard([dialog] { dialog->close(); });
        // The dialog must be active for Escape to reach its focused control.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QWidget* focus = dialog->focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key_Escape);
        stayedOpen = dialog->isVisible();
    });
    // Triggering opens the modal dialog; the queued lambda runs inside its event loop.
    e.action(action.toLatin1().constData())->trigger();
    QVERIFY(stayedOpen);
}

QTEST_MAIN(TestEditorCommands)
#include "test_editor_commands.moc"
