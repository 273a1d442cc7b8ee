#pragma once

#include "platform/platform.h"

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

    // DefaultExt, when set, is appended after a point to a name that has no extension.
    static QString withDefaultExt(const QString& path, const QString& defaultExt);

private:
    bool show(FileDialogKind kind);

    Platform& platform_;
    QWidget* owner_;
};

} // namespace pw
