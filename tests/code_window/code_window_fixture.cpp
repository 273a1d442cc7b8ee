// SPDX-License-Identifier: GPL-3.0-or-later
#include "code_window_fixture.h"

#include "support/code_window_probe.h"
#include "support/test_util.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

namespace pw::test {

bool CodeWindowFixture::showActive() {
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

QPlainTextEdit* CodeWindowFixture::editor() const {
    return codeEditor(w);
}

QAction* CodeWindowFixture::action(const QString& name) const {
    return w.findChild<QAction*>(name);
}

void CodeWindowFixture::trigger(const QString& name) {
    runCommand(w, name);
}

bool CodeWindowFixture::modified() const {
    return codeModified(w);
}

void CodeWindowFixture::setModified(bool modified) {
    setCodeModified(w, modified);
}

void CodeWindowFixture::insert(const QString& text) {
    const std::optional<QString> clipboard = rec.clipboardText;
    rec.clipboardText = text;
    trigger(QStringLiteral("mnuEditItem2"));
    rec.clipboardText = clipboard;
}

void CodeWindowFixture::holdFile(const QString& file, const QString& text, bool modified) {
    // New HTML of an unmodified text forgets the current file.
    setModified(false);
    trigger(kNewItem);
    w.setText(text);
    if (!file.isEmpty()) {
        const bool existed = QFileInfo(file).isFile();
        const QByteArray before = existed ? readBytes(file) : QByteArray();
        const auto fileAnswers = std::exchange(rec.fileAnswers, {file});
        const auto replaceAnswers = std::exchange(rec.replaceAnswers, {true});
        // A text never saved asks for its name without setting the default extension.
        trigger(kSaveItem);
        rec.fileAnswers = fileAnswers;
        rec.replaceAnswers = replaceAnswers;
        if (existed)
            writeBytes(file, before);
        else
            QFile::remove(file);
        rec.messages.clear();
        rec.dialogs.clear();
        rec.waitCursorChanges = 0;
    }
    setModified(modified);
}

RecordingPlatform::AskedDialog CodeWindowFixture::nextDialog() {
    const auto fileAnswers = std::exchange(rec.fileAnswers, {std::nullopt});
    trigger(kSaveAsItem);
    rec.fileAnswers = fileAnswers;
    return rec.dialogs.takeLast();
}

void setMarkedText(CodeWindowFixture& f, const QString& marked) {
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
    f.w.setText(plain);
    QTextCursor cursor(f.editor()->document());
    cursor.setPosition(anchor < 0 ? 0 : anchor);
    cursor.setPosition(caret < 0 ? 0 : caret, QTextCursor::KeepAnchor);
    f.editor()->setTextCursor(cursor);
}

QString markedText(const CodeWindowFixture& f) {
    QString raw = f.editor()->document()->toRawText();
    const QTextCursor cursor = f.editor()->textCursor();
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
