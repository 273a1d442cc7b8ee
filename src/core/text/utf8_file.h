// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/result.h"
#include "core/text/text_encoding.h"

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

namespace pw {

// How a UTF-8 file was stored, as its text was read.
struct Utf8File {
    TextFormat format;     // UTF-8 with or without its mark; the first line end
    LineEnd finalLineEnd;  // the line end that ended the file (the first one when none did)
};

// Reads a UTF-8 file (with or without a byte-order mark) a piece at a time, without holding
// it whole: append gets its text less the mark and less the file's last line end, in pieces of
// whole characters, each checked as UTF-8. Nothing (neither a value nor a failure) when the
// file is not UTF-8: a UTF-16 mark, or bytes that are not valid UTF-8; what append got until
// then is to be thrown away. The read's guards are those of readFileSafely.
Result<std::optional<Utf8File>> readUtf8File(const QString& path,
                                             const std::function<void(QByteArrayView)>& append,
                                             qsizetype pieceSize = 1024 * 1024);

} // namespace pw
