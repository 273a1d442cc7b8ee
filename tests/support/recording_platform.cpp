// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/recording_platform.h"

#include "gui/platform/file_dialog.h"

#include <QFile>

namespace pw::test {

// The Platform facade is given this object for each of its five interfaces, so every message box,
// file dialog, print job, clipboard call and desktop call that the code under test makes through
// platform() lands in this recorder.
RecordingPlatform::RecordingPlatform() : platform_{*this, *this, *this, *this, *this} {}

MsgAnswer RecordingPlatform::ask(QWidget*, const Message& message) {
    // The message is logged, with the wait cursor's state at that moment, before an answer is
    // chosen, so a test sees even the questions it cancels.
    messages.append({message, waitCursor});
    if (onMessage)
        onMessage(message);
    // Scripted answers are used in order, one per message, whatever the message's buttons. Once
    // they run out, an OK-only message gets Ok without being counted, because it offers no choice.
    // Any other message gets Cancel and raises unscriptedMessages.
    if (!answers.isEmpty())
        return answers.takeFirst();
    if (message.buttons == MsgButtons::Ok)
        return MsgAnswer::Ok;
    ++unscriptedMessages;
    return MsgAnswer::Cancel;
}

std::optional<QString> RecordingPlatform::askFileName(QWidget*, FileDialogKind kind,
                                                      const QString& startName,
                                                      const QString& defaultExt,
                                                      const QString& title) {
    // The dialog is logged before any answer is used; replaceAsked starts empty and is filled on
    // this last entry while the loop runs.
    dialogs.append({kind, startName, defaultExt, {}, title});
    // Each pass uses one file answer. A declined replace question loops back for the next file
    // answer, as a real dialog stays open. Running out of answers counts as unscripted and
    // cancels; a scripted nullopt cancels without counting.
    for (;;) {
        if (fileAnswers.isEmpty()) {
            ++unscriptedDialogs;
            return std::nullopt;
        }
        const std::optional<QString> answer = fileAnswers.takeFirst();
        if (!answer)
            return std::nullopt;
        const QString name = finalFileName(*answer, defaultExt);
        if (kind == FileDialogKind::Save && asksBeforeReplacing(name, startName)) {
            dialogs.last().replaceAsked << name;
            bool replace = true;
            // With no replace answer left, the name is replaced as if confirmed, but the question
            // still counts as unscripted.
            if (replaceAnswers.isEmpty())
                ++unscriptedDialogs;
            else
                replace = replaceAnswers.takeFirst();
            if (!replace)
                continue;
        }
        return name;
    }
}

bool RecordingPlatform::choose(QWidget*) {
    ++printerDialogs;
    // Each call counts as a shown dialog; with no scripted answer, the print is cancelled.
    return printerAnswers.isEmpty() ? false : printerAnswers.takeFirst();
}

void RecordingPlatform::setFontSize(double points) {
    // The size is kept on the pending job and filed with it at endDoc.
    pendingJob.fontSize = points;
}

void RecordingPlatform::print(const QString& text) {
    QString normalised = text;
    // \r\n is replaced first, or it would become two breaks and an empty line. For example,
    // "a\r\nb\rc" becomes lines a, b, c. A text ending in a break adds an empty last line.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    pendingJob.lines += normalised.split(QLatin1Char('\n'));
}

bool RecordingPlatform::endDoc(QString* error) {
    // A failing end drops the pending job, so the next job starts empty; the error text is written
    // only when a pointer is given.
    if (failEndDoc) {
        pendingJob = {};
        if (error)
            *error = QStringLiteral("printer out of paper");
        return false;
    }
    jobs.append(pendingJob);
    pendingJob = {};
    return true;
}

void RecordingPlatform::clear() {
    // Every clear is counted, and the clipboard is left holding no text at all (nullopt), which
    // differs from holding an empty string set by setText.
    ++clipboardClears;
    clipboardText.reset();
}

void RecordingPlatform::setText(const QString& text) {
    clipboardText = text;
}

std::optional<QString> RecordingPlatform::text() {
    return clipboardText;
}

void RecordingPlatform::setWaitCursor(bool busy) {
    // Only real changes count, so calling setWaitCursor(true) twice counts once.
    if (busy != waitCursor)
        ++waitCursorChanges;
    waitCursor = busy;
}

bool RecordingPlatform::openUrl(const QUrl& url) {
    OpenedUrl opened{url, std::nullopt};
    // A local file's bytes are taken now, so a test can check what was opened even if the file
    // changes later. Other URLs and unreadable files keep nullopt, and the scripted answer is
    // returned either way.
    if (url.isLocalFile()) {
        QFile file(url.toLocalFile());
        if (file.open(QIODevice::ReadOnly))
            opened.bytes = file.readAll();
    }
    openedUrls.append(opened);
    return openUrlAnswer;
}

QStringList RecordingPlatform::messageTexts() const {
    QStringList texts;
    for (const auto& m : messages)
        texts << m.message.text;
    return texts;
}

} // namespace pw::test
