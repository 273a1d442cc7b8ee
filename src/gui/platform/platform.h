// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

class QUrl;
class QWidget;

namespace pw {

// What the windows ask of the desktop. Every window receives a Platform through its
// constructor; the real one talks to Qt, the tests hand in a recording double.

// RecoverDiscard: Recover answers Yes, Discard No; the box cannot be closed without one.
enum class MsgButtons { Ok, YesNoCancel, YesCancel, RecoverDiscard };
enum class MsgIcon { None, Question, Information };
enum class MsgAnswer { Ok, Yes, No, Cancel };

struct Message {
    QString text;
    QString title; // empty: the application title is shown
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    QString detail; // a second, smaller line (the system's reason for a failure)

    // A message with only an OK button.
    static Message ok(QString text, QString title = {}, MsgIcon icon = MsgIcon::None,
                      QString detail = {}) {
        return {std::move(text), std::move(title), MsgButtons::Ok, icon, std::move(detail)};
    }
    // "There was a file error.", titled "File Error", with the reason as its second line.
    static Message fileError(QString reason);
    // A question with Yes, No and Cancel; Yes is the default button.
    static Message yesNoCancel(QString text, QString title) {
        return {std::move(text), std::move(title), MsgButtons::YesNoCancel, MsgIcon::Question, {}};
    }
    // A question with Yes and Cancel, for a choice where "no" can only mean doing nothing;
    // Yes is the default button.
    static Message yesCancel(QString text, QString title) {
        return {std::move(text), std::move(title), MsgButtons::YesCancel, MsgIcon::Question, {}};
    }
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows the message modally over parent. An empty title becomes the application title,
    // so every implementation (and every test) sees the title the user sees.
    MsgAnswer show(QWidget* parent, Message message);

protected:
    virtual MsgAnswer ask(QWidget* parent, const Message& message) = 0;
};

enum class FileDialogKind { Open, Save };

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Returns the chosen path, or nothing when the user cancelled. The dialog starts from
    // startName, the window's current file; defaultExt (without the point) goes to names as
    // finalFileName (file_dialog.h) says, and the returned path is that final name. A Save
    // dialog asks before it closes on another existing file (asksBeforeReplacing); declining
    // returns to the dialog. title says what the dialog does ("Open HTML File"). Without a
    // startName the dialog opens in the folder last chosen in this run, else in the user's
    // Documents folder, else at home.
    virtual std::optional<QString> askFileName(QWidget* parent, FileDialogKind kind,
                                               const QString& startName, const QString& defaultExt,
                                               const QString& title) = 0;
};

class Printer {
public:
    virtual ~Printer() = default;
    // The print dialog: true when the user confirmed it.
    virtual bool choose(QWidget* parent) = 0;
    virtual void setFontSize(double points) = 0;
    // A text that holds line ends prints as several lines.
    virtual void print(const QString& text) = 0;
    // Sends everything printed since the last end as one job. Returns false with a reason
    // when the job could not be produced.
    virtual bool endDoc(QString* error) = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void clear() = 0;
    virtual void setText(const QString& text) = 0;
    // The clipboard's text; nothing when it holds no text (it is empty, or holds only a
    // picture) or its owner did not hand the text over in time.
    virtual std::optional<QString> text() = 0;
};

class Desktop {
public:
    virtual ~Desktop() = default;
    virtual void setWaitCursor(bool busy) = 0;
    // The folder of the program's executable, without a trailing separator.
    virtual QString programFolder() = 0;
    // Ends the program at once, without running any window's close handling.
    virtual void endProgram() = 0;
    // Hands the address to the desktop's default program for it (a file: URL to the browser);
    // false when none could be started.
    virtual bool openUrl(const QUrl& url) = 0;
};

struct Platform {
    MessageBoxes& messages;
    FileDialogs& fileDialogs;
    Printer& printer;
    Clipboard& clipboard;
    Desktop& desktop;
};

// Shows the hourglass for as long as it lives, so every path out of a file operation,
// a failure included, restores the pointer.
class WaitCursor {
public:
    explicit WaitCursor(Desktop& desktop) : desktop_(desktop) { desktop_.setWaitCursor(true); }
    ~WaitCursor() { restore(); }
    // Restores the pointer early, before a message is shown.
    void restore() {
        if (active_) {
            active_ = false;
            desktop_.setWaitCursor(false);
        }
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    Desktop& desktop_;
    bool active_ = true;
};

} // namespace pw
