// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/file_dialog.h"

#include <QFileInfo>

namespace pw {

QString finalFileName(const QString& path, const QString& defaultExt) {
    if (defaultExt.isEmpty() || path.isEmpty())
        return path;
    const QFileInfo typed(path);
    if (typed.fileName().contains(QLatin1Char('.')) || typed.exists() || typed.isSymLink())
        return path;
    return path + QLatin1Char('.') + defaultExt;
}

bool asksBeforeReplacing(const QString& finalName, const QString& currentName) {
    const QFileInfo target(finalName);
    if (!target.exists() || target.isDir())
        return false;
    if (currentName.isEmpty())
        return true;
    // The same file under another spelling (a link, "..") is still the window's own.
    const QFileInfo current(currentName);
    return !current.exists() || current.canonicalFilePath() != target.canonicalFilePath();
}

} // namespace pw
