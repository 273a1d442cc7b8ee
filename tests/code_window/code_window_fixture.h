#pragma once

#include "gui/code_window/frm_html_code.h"
#include "support/recording_platform.h"

#include <QString>
#include <QTemporaryDir>

namespace pw::test {

// One code window on the recording desktop, with a folder of its own for files.
struct CodeWindowFixture {
    RecordingPlatform rec;
    frmHTMLCode w{rec.platform()};
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }
    // Shows the window and makes it the active one, so its shortcuts work.
    bool showActive();
};

// Sets the text from a marked form: "|" is the caret, "[" and "]" enclose the selection (the
// caret at "]"). Line breaks count as one position, as in the editor.
void setMarkedText(frmHTMLCode& w, const QString& marked);
// The text with CR LF line ends and the caret or selection marked as above.
QString markedText(const frmHTMLCode& w);

// A message in one line, for compact comparisons: text | title | buttons | icon.
QString describe(const Message& message);
// Every message shown so far, described.
QStringList describeMessages(const RecordingPlatform& rec);
// True when the hourglass was off while every message showed.
bool noMessageUnderWaitCursor(const RecordingPlatform& rec);

} // namespace pw::test
