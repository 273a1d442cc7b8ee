// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/platform/platform.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

namespace pw::test {

// The test double of the desktop: returns scripted answers and records every question asked,
// every dialog shown and every line printed. Unscripted questions are answered with Cancel
// (or OK) and counted, so a test notices a question it did not expect.
class RecordingPlatform final : public MessageBoxes,
                                public FileDialogs,
                                public Printer,
                                public Clipboard,
                                public Desktop {
public:
    RecordingPlatform();
    Platform& platform() { return platform_; }

    // Messages.
    struct AskedMessage {
        Message message;
        bool waitCursorShown = false; // the hourglass was on while the message showed
    };
    QList<MsgAnswer> answers;
    QList<AskedMessage> messages;
    int unscriptedMessages = 0;
    // Runs while a message is showing, before it is answered (to look at the window then).
    std::function<void(const Message&)> onMessage;

    // File dialogs: a path (as typed or picked) confirms the dialog, nullopt cancels it. The
    // dialog settles on a name and asks before replacing by the same rules as the real one
    // (file_dialog.h); a declined question returns to the dialog, which takes the next answer.
    struct AskedDialog {
        FileDialogKind kind;
        QString startName;
        QString defaultExt;
        QStringList replaceAsked; // the final names it asked about, in order
        QString title;
    };
    QList<std::optional<QString>> fileAnswers;
    QList<bool> replaceAnswers; // true: replace; unscripted: replace, and counted
    QList<AskedDialog> dialogs;
    int unscriptedDialogs = 0;

    // Printer.
    struct PrintJob {
        double fontSize = 0;
        QStringList lines;
    };
    QList<bool> printerAnswers; // unscripted: cancelled
    int printerDialogs = 0;
    bool failEndDoc = false;
    QList<PrintJob> jobs; // finished jobs
    PrintJob pendingJob;  // printed since the last end

    // Clipboard.
    std::optional<QString> clipboardText; // nullopt: holds no text (empty or a picture)
    int clipboardClears = 0;

    // Desktop.
    bool waitCursor = false;
    int waitCursorChanges = 0;
    QString folder;
    int endProgramCalls = 0;
    struct OpenedUrl {
        QUrl url;
        std::optional<QByteArray> bytes; // a local file's bytes at the moment it was opened
    };
    QList<OpenedUrl> openedUrls;
    bool openUrlAnswer = true; // false: no program could be started

    // Interfaces.
    std::optional<QString> askFileName(QWidget* parent, FileDialogKind kind,
                                       const QString& startName, const QString& defaultExt,
                                       const QString& title) override;
    bool choose(QWidget* parent) override;
    void setFontSize(double points) override;
    void print(const QString& text) override;
    bool endDoc(QString* error) override;
    void clear() override;
    void setText(const QString& text) override;
    std::optional<QString> text() override;
    void setWaitCursor(bool busy) override;
    QString programFolder() override { return folder; }
    void endProgram() override { ++endProgramCalls; }
    bool openUrl(const QUrl& url) override;

    // Texts of all messages, for compact assertions.
    QStringList messageTexts() const;

protected:
    MsgAnswer ask(QWidget* parent, const Message& message) override;

private:
    Platform platform_;
};

} // namespace pw::test
