// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"

#include "support/code_window_probe.h"
#include "support/test_util.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace pw::test {

// The order is fixed: pageTexts and the tests' typePage match boxes to values by position in this
// list.
QStringList pageBoxNames() {
    return {"txtTitle",          "txtWebText", "txtPicLink",          "txtPicURL",
            "txtURLDescription", "txtURL",     "txtEmailDescription", "txtEMail"};
}

// The settings bytes are written before the window is built, because the window receives the
// settings path when it is constructed. Waiting for activation lets later key clicks reach the
// window; if it never becomes active, this only warns and does not fail.
Session::Session(const std::optional<QByteArray>& settings) {
    if (settings)
        writeBytes(settingsPath(), *settings);
    desktop.folder = dir.path();
    window = std::make_unique<PageDetailsWindow>(desktop.platform(), settingsPath());
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the page details window did not become active");
}

Session::~Session() = default;

// name must be the objectName of a QLineEdit inside the window; findChild returns null otherwise,
// and type and pageTexts use the result directly.
QLineEdit* Session::box(const QString& name) const {
    return window->findChild<QLineEdit*>(name);
}

// Focus is set first so the key events arrive as they would for a user typing into that box.
void Session::type(const QString& boxName, const QString& text) {
    QLineEdit* target = box(boxName);
    target->setFocus();
    typeText(target, text);
}

QStringList Session::pageTexts() const {
    QStringList texts;
    for (const QString& name : pageBoxNames())
        texts << box(name)->text();
    return texts;
}

// A null or already hidden window counts as closed by the test and gives true. Otherwise hiding it
// ends its modal loop, so the call that opened it can return.
bool closeLeftoverModal(QWidget* window) {
    if (!window || !window->isVisible())
        return true;
    window->hide();
    return false;
}

// The callback goes to whenIdle before the click, because the click does not return until the
// modal code window closes. inside() therefore runs within that loop. The QPointer turns null if
// inside() deletes the window, and closeLeftoverModal then reports true. If no CodeWindow is
// found, opened stays false and the result is false.
bool Session::createHtml(const std::function<void(CodeWindow&)>& inside) {
    bool closedByTest = true;
    bool opened = false;
    whenIdle([&] {
        const QPointer<CodeWindow> code = window->findChild<CodeWindow*>();
        if (!code)
            return;
        opened = true;
        inside(*code);
        closedByTest = closeLeftoverModal(code);
    });
    QTest::mouseClick(window->findChild<QPushButton*>("cmdHTML"), Qt::LeftButton);
    return opened && closedByTest;
}

// The same pattern as createHtml, for any modal window. The opener is skipped so that a window
// which is itself modal, like the code window, is not taken for the dialog it opens.
bool Session::withModal(QWidget* opener, const std::function<void()>& open,
                        const std::function<void(QWidget* modal)>& inside) {
    bool closedByTest = true;
    bool opened = false;
    whenIdle([&] {
        const QPointer<QWidget> modal = activeModal();
        if (!modal || modal == opener)
            return;
        opened = true;
        inside(modal);
        closedByTest = closeLeftoverModal(modal);
    });
    open();
    return opened && closedByTest;
}

// Characters below 0x80 go through keyClick as a plain char. Any other character is sent as a
// press and a release with Key_unknown, carrying the character as the event text.
void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        }
    }
}

// Ctrl+A selects the whole box. Typing nothing would leave that selection in place, so for empty
// text Delete removes it.
void typeOver(QLineEdit* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        typeText(box, text);
}

// Ctrl+End reaches the end of the text, which is inside "</HTML>" because the page has no final
// line end. Up then moves to the "</BODY>" line, and Home moves to its start.
void caretBeforeBodyEnd(CodeWindow& code) {
    codeEditor(code)->setFocus();
    QTest::keyClick(codeEditor(code), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(codeEditor(code), Qt::Key_Up);
    QTest::keyClick(codeEditor(code), Qt::Key_Home);
}

// Any buttons value other than Ok is written as "YesNoCancel". Any icon other than None and
// Question is written as "information".
QStringList describeMessages(const RecordingPlatform& desktop) {
    QStringList list;
    for (const auto& asked : desktop.messages) {
        const Message& m = asked.message;
        const char* buttons = m.buttons == MsgButtons::Ok ? "OK" : "YesNoCancel";
        const char* icon = m.icon == MsgIcon::None       ? "none"
                           : m.icon == MsgIcon::Question ? "question"
                                                         : "information";
        list << QStringLiteral("%1 | %2 | %3 | %4")
                    .arg(m.text, m.title, QLatin1String(buttons), QLatin1String(icon));
    }
    return list;
}

} // namespace pw::test
