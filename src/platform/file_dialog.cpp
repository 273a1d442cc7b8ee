/*
 * Runs the platform's file dialog for a window and keeps the chosen path in FileName, adding
 * DefaultExt when the name has none.
 */
#include "platform/file_dialog.h"

#include <QFileInfo>

namespace pw {

// Only the file name part is tested, so a point in a folder name still gets the extension. For
// example, page with html gives page.html, while my.page stays as it is.
QString FileDialog::withDefaultExt(const QString& path, const QString& defaultExt) {
    if (defaultExt.isEmpty() || path.isEmpty())
        return path;
    const QString name = QFileInfo(path).fileName();
    if (name.contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + defaultExt;
}

// On a cancel, FileName stays as it was.
bool FileDialog::show(FileDialogKind kind) {
    const auto chosen = platform_.fileDialogs.askFileName(owner_, kind, FileName, DefaultExt);
    if (!chosen)
        return false;
    FileName = withDefaultExt(*chosen, DefaultExt);
    return true;
}

} // namespace pw
