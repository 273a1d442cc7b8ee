// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text/text_encoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1String>
#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <optional>

// The code window's text without its window: the editor's raw text (one block per line, the
// blocks separated by U+2029) turned into line ends and into a file's bytes.
namespace pw {

// The editor keeps each line in a block of its own; its raw text separates the blocks with
// the paragraph separator. Nothing else is converted, so no-break spaces and other rare
// characters survive a save unchanged. A large page has hundreds of thousands of line breaks,
// so the result is built in one pass into a string of its final size.
QString withLineEnds(const QString& raw, QLatin1String lineEnd);

// How many characters text takes in the editor, where CR LF, a lone CR and a lone LF are each
// one line break. Cheap beside the editor's raw text, so a text of another length is told apart
// without asking the editor for its text at all.
qsizetype editorLength(QStringView text);

// Whether the editor's raw text is text, read with every CR LF, lone CR and lone LF as one line
// break. Compared in place, so a large text needs no converted copy.
bool sameEditorText(QStringView raw, QStringView text);

// The file's bytes for the editor's raw text, given to the safe write a part at a time, in the
// format the text came in (or UTF-8 with CR LF for a new text): the byte-order mark, the text
// with each line break turned into the file's line end, then the line end that ends the file.
// Encoding while writing keeps a large page from needing an encoded copy of the whole text as
// well. The text is encoded in small pieces, whose encodings come from the heap rather than
// from fresh pages, gathered into one reused buffer that is written when about a megabyte full.
class FileBytes {
public:
    FileBytes(QString raw, const TextFormat& format);

    // The next part of the file; nothing once the file is complete. A part stays valid until
    // the next call.
    std::optional<QByteArrayView> next();

private:
    // Copies the encoded piece to dst with each line break (U+2029, E2 80 A9 in UTF-8) turned
    // into the file's line end, and returns the end of the copy. The encoder's output is valid
    // UTF-8: those three bytes are always that character.
    char* withLineEnds(const QByteArray& piece, char* dst) const;

    // Any other encoding: the line ends go in as characters, then the piece is encoded. A
    // charset named by the page is converted in one piece, since some keep a state between
    // characters.
    std::optional<QByteArrayView> nextEncoded();

    const QString raw_;
    const TextFormat format_;
    TextEncoder encoder_;
    const QLatin1String lineEnd_;
    const bool utf8_;
    qsizetype start_ = 0;
    bool ended_ = false;
    QByteArray buffer_;
};

// ---------------------------------------------------------------------------------------------
// The code editor's text: the file's bytes as UTF-8, its line ends exactly as they came.

// text with every CR LF, lone CR and lone LF made lineEnd, in one pass.
QByteArray convertLineEnds(QByteArrayView text, LineEnd lineEnd);

// The style of the first line end in text; CR LF when it has none. A CR that ends the view is
// taken as CR LF's start only when followed by LF, so a file read in pieces is judged whole.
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
