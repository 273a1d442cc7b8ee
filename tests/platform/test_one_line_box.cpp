// SPDX-License-Identifier: GPL-3.0-or-later
// Pasted and dropped text in a one-line box: line breaks become blanks.

#include "gui/platform/one_line_box.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

using namespace pw;

class TestOneLineBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void asOneLine_data();
    void asOneLine();
    void pastedIntoTheBox_data();
    void pastedIntoTheBox();
};

// The rows pin the rule down: a CR directly followed by LF is one break, and any other CR or LF is
// a break of its own. Each break becomes one blank, and nothing is trimmed. For "a\r\r\nb" the
// first CR stands alone and the CR LF after it is a second break, which gives two blanks. Tabs,
// U+2028 and accented letters pass through unchanged.
void TestOneLineBox::asOneLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("no break") << "a b" << "a b";
    QTest::newRow("CR LF is one break") << "a\r\nb" << "a b";
    QTest::newRow("lone CR") << "a\rb" << "a b";
    QTest::newRow("lone LF") << "a\nb" << "a b";
    QTest::newRow("LF CR is two") << "a\n\rb" << "a  b";
    QTest::newRow("CR CR LF is two") << "a\r\r\nb" << "a  b";
    QTest::newRow("at both ends") << "\r\nab\n" << " ab ";
    QTest::newRow("only breaks") << "\r\n\r\n" << "  ";
    QTest::newRow("other characters stay") << "\t\u2028\u00E9" << "\t\u2028\u00E9";
}

void TestOneLineBox::asOneLine() {
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(pw::asOneLine(text), line);
}

// Each row starts from "xx" with the cursor between the two letters. Text pasted at the cursor
// therefore lands in the middle ("xa bx"), and a selection row replaces both letters. A drop near
// the right edge lands after them ("xxa b"). Text set by the program keeps its line break.
void TestOneLineBox::pastedIntoTheBox_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text"); // on the clipboard, or dropped, or set
    QTest::addColumn<QString>("box");  // afterwards; "[" "]" marked the selection before

    QTest::newRow("Ctrl+V") << "Ctrl+V" << "one\r\ntwo\nthree\rfour" << "xone two three fourx";
    QTest::newRow("Ctrl+V over a selection") << "Ctrl+V selected" << "a\r\nb" << "a b";
    QTest::newRow("Ctrl+V of one line") << "Ctrl+V" << "plain" << "xplainx";
    QTest::newRow("Shift+Insert") << "Shift+Insert" << "a\nb" << "xa bx";
    QTest::newRow("context menu Paste") << "menu" << "a\r\nb" << "xa bx";
    QTest::newRow("drop") << "drop" << "a\r\nb" << "xxa b";
    QTest::newRow("set by the program: kept") << "set" << "a\nb" << "a\nb";
}

void TestOneLineBox::pastedIntoTheBox() {
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QString, box);
    QWidget window;
    auto* edit = new QLineEdit(&window);
    // Installed before any text reaches the box, so each way of inserting text below goes through
    // it.
    keepPastesOnOneLine(edit);
    window.show();
    // The window is made active and the box focused, so key clicks and the context menu reach the
    // box as they would from a user.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    edit->setText(QStringLiteral("xx"));
    edit->setCursorPosition(1);
    // The clipboard is filled for every row, but only the paste rows read it; the drop row carries
    // its own copy of the text in the mime data.
    QApplication::clipboard()->setText(text);

    if (how == QLatin1String("Ctrl+V")) {
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else if (how == QLatin1String("Ctrl+V selected")) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else if (how == QLatin1String("Shift+Insert")) {
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (how == QLatin1String("menu")) {
        // A keyboard context-menu event at the box's centre opens its standard menu, which is then
        // found as the active popup widget.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, edit->rect().center(),
                                edit->mapToGlobal(edit->rect().center()));
        QApplication::sendEvent(edit, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* paste = nullptr;
        for (QAction* action : menu->actions()) {
            // Matched by prefix, so any text that follows the label does not stop the match.
            if (action->text().startsWith(QLatin1String("&Paste")))
                paste = action;
        }
        QVERIFY(paste && paste->isEnabled());
        paste->trigger();
        // Closed after the paste so no popup stays open once the row ends.
        menu->close();
    } else if (how == QLatin1String("drop")) {
        QMimeData data;
        data.setText(text);
        // The drop lands at the place it is dropped on: past the end of the text.
        const QPoint at(edit->width() - 4, edit->height() / 2);
        // The drag-enter comes first, as in a real drag, so the box can accept the drag before the
        // drop arrives.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        QVERIFY(drop.isAccepted());
    } else {
        // setText is the program's own way in, and the expected result keeps the line break.
        edit->setText(text);
    }
    QCOMPARE(edit->text(), box);
}

QTEST_MAIN(TestOneLineBox)
#include "test_one_line_box.moc"
