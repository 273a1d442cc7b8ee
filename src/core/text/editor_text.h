// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text/text_encoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringDecoder>
#include <optional>

// The code editor's text without its window: UTF-8 bytes with the file's own line ends, turned
// into other line ends and into a file's bytes.
namespace pw {

// text with every CR LF, lone CR and lone LF made lineEnd, in one pass.
QByteArray convertLineEnds(QByteArrayView text, LineEnd lineEnd);

// The style of the first line end in text; CR LF when it has none.
LineEnd firstLineEnd(QByteArrayView text);

// How many bytes the line end that ends text takes: 2 for CR LF, 1 for CR or LF, else 0.
qsizetype finalLineEndLength(QByteArrayView text);

// The style of the line end that ends a file's bytes in their encoding (UTF-16 reads its code
// units); nothing when the file does not end with one.
std::optional<LineEnd> finalLineEnd(QByteArrayView bytes, FileEncoding encoding);

// The length of chunk less an incomplete UTF-8 sequence at its end (at most three bytes),
// which the next chunk completes; what is left is ready for a validity check of its own.
qsizetype completeUtf8Length(QByteArrayView chunk);

// The blanks and TABs that start line, as auto-indent repeats them.
QByteArrayView leadingBlanks(QByteArrayView line);

// The file's bytes for the editor's text (valid UTF-8, line ends as they are to stay), given
// to the safe write a part at a time: the byte-order mark, the text, then the line end that
// ends the file. A UTF-8 file is written straight from the editor's buffer; any other
// encoding is encoded a piece at a time as it is written.
class EditorFileBytes {
public:
    // text must stay valid and unchanged until the last part has been taken. The file ends
    // with finalLineEnd (a file that mixes line ends may end with another than its first).
    EditorFileBytes(QByteArrayView text, const TextFormat& format, LineEnd finalLineEnd);
    std::optional<QByteArrayView> next();

private:
    const QByteArrayView text_;
    const TextFormat format_;
    const LineEnd finalLineEnd_;
    TextEncoder encoder_;
    QStringDecoder decoder_;
    int step_ = 0;
    qsizetype start_ = 0;
    QByteArray buffer_;
};

} // namespace pw
