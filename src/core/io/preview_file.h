// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/io/file_io.h"
#include "core/result.h"

#include <QString>
#include <functional>

namespace pw {

// Makes a page's bytes afresh for each attempt to write them.
using BytesProducer = std::function<BytesSource()>;

// The copy of a page's unsaved text that a browser is shown. It lives as long as the window
// whose text it copies; later copies reuse its file, and its files go when it goes.
class PreviewFile {
public:
    struct Written {
        QString path;
        // In the page's own folder, where its relative addresses resolve as in the saved page;
        // false for a copy in the user's runtime folder.
        bool besidePage = false;
    };

    PreviewFile() = default;
    ~PreviewFile();
    PreviewFile(const PreviewFile&) = delete;
    PreviewFile& operator=(const PreviewFile&) = delete;

    // Writes the bytes, as every save does, to a hidden file beside pageFile (".NAME.pw-preview
    // .html"); where that cannot be (no file name yet, a folder the user may not write, a link
    // in the file's place), to a file in the per-user runtime folder that only the user may
    // read.
    Result<Written> write(const QString& pageFile, const BytesProducer& bytes);

    // The hidden file beside a page, for its page file.
    static QString besidePath(const QString& pageFile);

private:
    Result<QString> writeToRuntimeFolder(const BytesProducer& bytes);

    QString beside_;  // written beside a page, or empty
    QString runtime_; // made in the runtime folder, or empty
};

} // namespace pw
