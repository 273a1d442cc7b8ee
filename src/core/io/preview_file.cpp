// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/io/preview_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace pw {

PreviewFile::~PreviewFile() {
    if (!beside_.isEmpty())
        QFile::remove(beside_);
    if (!runtime_.isEmpty())
        QFile::remove(runtime_);
}

QString PreviewFile::besidePath(const QString& pageFile) {
    const QFileInfo page(pageFile);
    return page.absolutePath() + QStringLiteral("/.") + page.fileName() +
           QStringLiteral(".pw-preview.html");
}

Result<PreviewFile::Written> PreviewFile::write(const QString& pageFile,
                                                const BytesProducer& bytes) {
    if (!pageFile.isEmpty()) {
        const QString path = besidePath(pageFile);
        // A link in the preview's place is not followed: the copy would land wherever it
        // points.
        if (!QFileInfo(path).isSymLink() && writeFileSafely(path, bytes())) {
            // The page was saved elsewhere since the last preview: the old copy goes.
            if (!beside_.isEmpty() && beside_ != path)
                QFile::remove(beside_);
            beside_ = path;
            return Written{path, true};
        }
    }
    const Result<QString> written = writeToRuntimeFolder(bytes);
    if (!written)
        return written.failure();
    return Written{*written, false};
}

Result<QString> PreviewFile::writeToRuntimeFolder(const BytesProducer& bytes) {
    if (runtime_.isEmpty() || !QFileInfo::exists(runtime_)) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (folder.isEmpty() || !QDir().mkpath(folder))
            return Failure{QString(), QStringLiteral("No runtime folder for temporary files")};
        // The file is made for the user alone (0600); the safe write keeps the mode of the
        // file it replaces.
        QTemporaryFile made(folder + QStringLiteral("/pagewright-preview-XXXXXX.html"));
        made.setAutoRemove(false);
        if (!made.open())
            return Failure{QString(), made.errorString()};
        runtime_ = made.fileName();
    }
    if (const Result<void> written = writeFileSafely(runtime_, bytes()); !written)
        return written.failure();
    return runtime_;
}

} // namespace pw
