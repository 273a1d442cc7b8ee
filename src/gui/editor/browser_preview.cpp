// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/browser_preview.h"

#include "core/io/file_io.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace pw {

BrowserPreview::BrowserPreview(Platform& platform, QWidget* window)
    : platform_(platform), window_(window) {}

void BrowserPreview::show(const QString& fileName, bool modified, const BytesProducer& bytes) {
    const QString title = tr("View in Browser");
    QString path = fileName;
    bool inRuntimeFolder = false;
    if (modified || !isExistingFile(fileName)) {
        WaitCursor wait(platform_.desktop);
        const Result<PreviewFile::Written> written = copy_.write(fileName, bytes);
        wait.restore();
        if (!written) {
            platform_.messages.show(
                window_, Message::ok(tr("The page could not be written for the browser."), title,
                                     MsgIcon::None, written.errorText()));
            return;
        }
        path = written->path;
        inRuntimeFolder = !written->besidePage;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!platform_.desktop.openUrl(QUrl::fromLocalFile(absolute))) {
        platform_.messages.show(window_, Message::ok(tr("No browser could be started to show %1.")
                                                         .arg(QDir::toNativeSeparators(absolute)),
                                                     title));
        return;
    }
    if (inRuntimeFolder && !toldAboutRuntimeCopy_) {
        toldAboutRuntimeCopy_ = true;
        platform_.messages.show(
            window_,
            Message::ok(tr("The browser shows a temporary copy in %1, outside the page's folder, "
                           "so pictures and links with relative addresses may not show.")
                            .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())),
                        title, MsgIcon::Information));
    }
}

} // namespace pw
