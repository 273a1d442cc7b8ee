// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/code_window/code_window.h"
#include "gui/editor/code_editor.h"
#include "support/recording_platform.h"

#include <QString>
#include <QTemporaryDir>

class QAction;

namespace pw::test {

// One code window on the recording desktop, with a folder of its own for files. The window is
// reached as a user reaches it: its editor and its menu commands, found by object name.
struct CodeWindowFixture {
    // The recording desktop throughout, or with another clipboard (the system's).
    explicit CodeWindowFixture(Clipboard* clipboard = nullptr)
        : platform{rec, rec, rec, clipboard ? *clipboard : rec, rec}, w(platform) {}

    RecordingPlatform rec;
    Platform platform;
    CodeWindow w;
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }
    // Shows the window and makes it the active one, so its shortcuts work.
    bool showActive();

    CodeEditor* editor() const;
    QAction* action(const QString& name) const;
    void trigger(const QString& name);
    bool modified() const;
    void setModified(bool modified);
    // Puts text in place of the selection, as Paste does.
    void insert(const QString& text);

    // The window as it is after its text was saved as file and perhaps edited since: the
    // text is saved there through Save HTML, then the file is put back as it was (or removed
    // again, so the current file is missing). An empty file holds a text never saved. Nothing
    // recorded by the saving is kept.
    void holdFile(const QString& file, const QString& text, bool modified);
    // The file dialog the window shows next: its start name and default extension (asked
    // through a cancelled Save As, which changes nothing else).
    RecordingPlatform::AskedDialog nextDialog();
};

// The File HTML menu's commands by object name.
inline const QString kNewItem = QStringLiteral("mnuHTMLFileItem0");
inline const QString kOpenItem = QStringLiteral("mnuHTMLFileItem1");
inline const QString kSaveItem = QStringLiteral("mnuHTMLFileItem2");
inline const QString kSaveAsItem = QStringLiteral("mnuHTMLFileItem3");
inline const QString kPrintItem = QStringLiteral("mnuHTMLFileItem4");
inline const QString kCloseItem = QStringLiteral("mnuHTMLFileItem5");
inline const QString kViewItem = QStringLiteral("mnuHTMLFileViewInBrowser");

// Sets the text from a marked form: "|" is the caret, "[" and "]" enclose the selection (the
// caret at "]").
void setMarkedText(CodeWindowFixture& f, const QString& marked);
// The text with CR LF line ends and the caret or selection marked as above.
QString markedText(const CodeWindowFixture& f);

// A message in one line, for compact comparisons: text | title | buttons | icon.
QString describe(const Message& message);
// Every message shown so far, described.
QStringList describeMessages(const RecordingPlatform& rec);
// True when the hourglass was off while every message showed.
bool noMessageUnderWaitCursor(const RecordingPlatform& rec);

} // namespace pw::test
