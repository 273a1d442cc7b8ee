// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/io/preview_file.h"
#include "gui/platform/platform.h"

#include <QCoreApplication>
#include <QString>

class QWidget;

namespace pw {

// View in Browser: shows the page in the desktop's default browser. Pagewright itself never
// fetches anything; the browser gets a local file. Lives as long as the code window, so the
// temporary copy it may write goes when the window closes.
class BrowserPreview {
    Q_DECLARE_TR_FUNCTIONS(pw::BrowserPreview)
public:
    BrowserPreview(Platform& platform, QWidget* window);

    // An unmodified text with its saved file is shown from that file. Any other text is
    // written as Save would write it (bytes makes those bytes) to a temporary copy, beside the
    // page where it can be so that its relative addresses still resolve, else in the user's
    // runtime folder, which the user is told once.
    void show(const QString& fileName, bool modified, const BytesProducer& bytes);

private:
    Platform& platform_;
    QWidget* window_;
    PreviewFile copy_;
    bool toldAboutRuntimeCopy_ = false;
};

} // namespace pw
