// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QStringEncoder>

#include <optional>

namespace pw {

// Files are read in the encoding they were written in and saved back in it, so that opening
// and saving a file without an edit gives the same bytes. Text made by this program (generated
// pages, new texts) is UTF-8 without a byte-order mark, with CR LF line ends.
//
// No widget code here: this is plain text handling.

enum class FileEncoding {
    Utf8,        // no byte-order mark
    Utf8Bom,     // EF BB BF in front
    Utf16LE,     // always with its byte-order mark (FF FE)
    Utf16BE,     // always with its byte-order mark (FE FF)
    Windows1252, // every byte one character; the five undefined bytes are C1 controls
    Named,       // the charset an HTML page names in its META, as Qt's converters know it
};

enum class LineEnd { CrLf, Lf, Cr };

// How a file was stored, so that it can be stored the same way again.
struct TextFormat {
    FileEncoding encoding = FileEncoding::Utf8;
    QByteArray charset; // the name the page declared, for FileEncoding::Named only
    // The file's line end: the first one found in it (CR LF when it has none). A file that
    // mixes them is written back with this one throughout.
    LineEnd lineEnd = LineEnd::CrLf;
    // Whether the file ended with a line end. The writers always append one, so a file that
    // had none gains one; kept so the caller can tell.
    bool endedWithLineEnd = true;

    bool sameEncoding(const TextFormat& other) const {
        return encoding == other.encoding && charset == other.charset;
    }
};

// The kinds of text file differ in what counts as a line end and in whether the text may name
// its own charset.
enum class TextFileKind {
    Html,        // CR LF, lone CR and lone LF are line ends; a META may name the charset
    PageDetails, // CR LF and lone CR are line ends; a lone LF is an ordinary character
};

struct DecodedText {
    QString text; // the file's own line ends, less the one line end that ended the file
    TextFormat format;
};

// Reads a file's bytes. The encoding is chosen in this order: a byte-order mark (UTF-8,
// UTF-16 LE or BE); else UTF-8 when the bytes are valid UTF-8; else, for HTML, the charset the
// page names near its start, when Qt can convert it and the bytes come back the same when
// written again; else Windows-1252. Every choice is one that writes the same bytes back, so no
// byte is ever refused or lost.
DecodedText decodeFile(const QByteArray& bytes, TextFileKind kind);

// The charset a page names in a <meta charset=...> or http-equiv content attribute within its
// first few kilobytes, as written there; empty when it names none.
QByteArray declaredCharset(const QByteArray& bytes);

// The characters of a line end.
QLatin1String lineEndText(LineEnd lineEnd);

// What the encoding is called in a message: "UTF-8", "Windows-1252", "ISO-8859-2", ...
QString encodingName(const TextFormat& format);

// The bytes in front of the text: the byte-order mark, for the encodings that have one.
QByteArray byteOrderMark(const TextFormat& format);

// Encodes text a piece at a time in a format's encoding (no byte-order mark, no line end
// conversion). Pieces must not split a surrogate pair. A character the encoding cannot hold
// sets hasError(); what it wrote for it is then not the text.
class TextEncoder {
public:
    explicit TextEncoder(const TextFormat& format);
    QByteArray encode(QStringView piece);
    bool hasError() const { return error_; }

private:
    FileEncoding encoding_;
    QStringEncoder encoder_;
    bool error_ = false;
};

// The whole file's bytes for a text whose line ends are already in place: the byte-order mark,
// then the text. Fails (nothing) when the encoding cannot hold a character of the text.
std::optional<QByteArray> encodeFile(QStringView text, const TextFormat& format);

// Whether every character of text can be stored in the format's encoding and read back as
// itself. Line breaks given as U+2029 (the editor's) count as the file's line end.
bool canEncode(QStringView text, const TextFormat& format);

// Settings and other program-made records: UTF-8, read as Windows-1252 when not valid UTF-8.
QByteArray encodeText(QStringView text);
QString decodeText(const QByteArray& bytes);

bool isValidUtf8(const QByteArray& bytes);
QString decodeWindows1252(const QByteArray& bytes);
// Nothing when a character is not in Windows-1252.
std::optional<QByteArray> encodeWindows1252(QStringView text);

// The UTF-8 form of text, cut to at most maxBytes without splitting a character.
QByteArray encodeTextLimited(const QString& text, int maxBytes);

} // namespace pw
