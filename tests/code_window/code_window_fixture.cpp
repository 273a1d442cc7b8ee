#include "code_window_fixture.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

namespace pw::test {

bool CodeWindowFixture::showActive() {
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

void setMarkedText(frmHTMLCode& w, const QString& marked) {
    QString plain;
    int position = 0;
    int anchor = -1;
    int caret = -1;
    for (qsizetype i = 0; i < marked.size(); ++i) {
        const QChar c = marked.at(i);
        if (c == QLatin1Char('|')) {
            anchor = caret = position;
        } else if (c == QLatin1Char('[')) {
            anchor = position;
        } else if (c == QLatin1Char(']')) {
            caret = position;
        } else {
            plain += c;
            if (c == QLatin1Char('\r') && i + 1 < marked.size() &&
                marked.at(i + 1) == QLatin1Char('\n'))
                plain += marked.at(++i);
            ++position;
        }
    }
    w.setText(plain);
    QTextCursor cursor(w.txtHTML->document());
    cursor.setPosition(anchor < 0 ? 0 : anchor);
    cursor.setPosition(caret < 0 ? 0 : caret, QTextCursor::KeepAnchor);
    w.txtHTML->setTextCursor(cursor);
}

QString markedText(const frmHTMLCode& w) {
    QString raw = w.txtHTML->document()->toRawText();
    const QTextCursor cursor = w.txtHTML->textCursor();
    const int anchor = cursor.anchor();
    const int caret = cursor.position();
    if (anchor == caret) {
        raw.insert(caret, QLatin1Char('|'));
    } else {
        // The later marker goes in first so the earlier position stays valid.
        if (anchor > caret) {
            raw.insert(anchor, QLatin1Char('['));
            raw.insert(caret, QLatin1Char(']'));
        } else {
            raw.insert(caret, QLatin1Char(']'));
            raw.insert(anchor, QLatin1Char('['));
        }
    }
    return raw.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
}

QString describe(const Message& message) {
    const char* buttons = message.buttons == MsgButtons::Ok          ? "OK"
                          : message.buttons == MsgButtons::YesCancel ? "YesCancel"
                                                                     : "YesNoCancel";
    const char* icon = message.icon == MsgIcon::None       ? "none"
                       : message.icon == MsgIcon::Question ? "question"
                                                           : "information";
    return QStringLiteral("%1 | %2 | %3 | %4")
        .arg(message.text, message.title, QLatin1String(buttons), QLatin1String(icon));
}

QStringList describeMessages(const RecordingPlatform& rec) {
    QStringList list;
    for (const auto& asked : rec.messages)
        list << describe(asked.message);
    return list;
}

bool noMessageUnderWaitCursor(const RecordingPlatform& rec) {
    for (const auto& asked : rec.messages)
        if (asked.waitCursorShown)
            return false;
    return true;
}

} // namespace pw::test
