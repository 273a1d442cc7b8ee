#pragma once

#include "gui/platform/platform.h"

#include <QString>

namespace pw {

// A window's own file dialog. Its FileName is the window's current file name: there is no
// other copy. A confirmed dialog replaces it with the chosen path; a cancelled one leaves it
// as it was and says so through the return value.
class FileDialog {
public:
    FileDialog(Platform& platform, QWidget* owner) : platform_(platform), owner_(owner) {}

    QString FileName;
    QString DefaultExt;

    bool ShowOpen() { return show(FileDialogKind::Open); }
    bool ShowSave() { return show(FileDialogKind::Save); }
    bool ShowPrinter() { return platform_.printer.choose(owner_); }

private:
    bool show(FileDialogKind kind);

    Platform& platform_;
    QWidget* owner_;
};

// The rules every file dialog follows, the real one and the tests' double alike.

// The file a name typed or picked in a dialog (a full path) stands for. defaultExt, when set,
// is appended after a point only to a name without an extension that names nothing as it
// stands: an existing file, picked or typed, is always that file.
QString finalFileName(const QString& path, const QString& defaultExt);

// Whether a Save dialog asks before it lets finalName replace what is there: only when
// finalName names an existing file other than the window's current file.
bool asksBeforeReplacing(const QString& finalName, const QString& currentName);

} // namespace pw
