// SPDX-License-Identifier: GPL-3.0-or-later
#include "code_window_fixture.h"

#include "support/code_window_probe.h"
#include "core/text/editor_text.h"
#include "support/test_util.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <utility>

namespace pw::test {

bool CodeWindowFixture::showActive() {
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

CodeEditor* CodeWindowFixture::editor() const {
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
    // The markers are found in the text as the editor holds it: UTF-8 with the window's line
    // ends.
    QString plain = marked;
    plain.remove(QLatin1Char('|')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    const auto bytesBefore = [&](QChar marker) -> long {
        const qsizetype at = marked.indexOf(marker);
        if (at < 0)
            return -1;
        QString before = marked.left(at);
        before.remove(QLatin1Char('|')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        f.w.setText(before);
        return long(f.editor()->bytes().size());
    };
    const long bar = bytesBefore(QLatin1Char('|'));
    const long open = bytesBefore(QLatin1Char('['));
    const long close = bytesBefore(QLatin1Char(']'));
    f.w.setText(plain);
    const long anchor = bar >= 0 ? bar : std::max(open, 0L);
    const long caret = bar >= 0 ? bar : std::max(close, 0L);
    f.editor()->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(anchor),
                              caret);
    // As a click would, the caret's column is the one Up and Down keep.
    f.editor()->SendScintilla(QsciScintillaBase::SCI_CHOOSECARETX);
}

QString markedText(const CodeWindowFixture& f) {
    QByteArray raw = f.editor()->bytes().toByteArray();
    const auto anchor = qsizetype(f.editor()->SendScintilla(QsciScintillaBase::SCI_GETANCHOR));
    const auto caret = qsizetype(f.editor()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    if (anchor == caret) {
        raw.insert(caret, '|');
    } else {
        // The later marker goes in first so the earlier position stays valid.
        if (anchor > caret) {
            raw.insert(anchor, '[');
            raw.insert(caret, ']');
        } else {
            raw.insert(caret, ']');
            raw.insert(anchor, '[');
        }
    }
    return QString::fromUtf8(convertLineEnds(raw, LineEnd::CrLf));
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
