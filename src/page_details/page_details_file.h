#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace pw {

// A page details file is eight lines, one per field, each the field's text between double
// quotes and ended by CR LF. Nothing inside a value is escaped: the reader takes off exactly
// one quote at each end, so every single-line text reads back unchanged.
constexpr int kPageDetailsLineCount = 8;

// The eight fields in the order of the file's lines: title, page text, picture link, picture
// address, hyperlink description, website address, e-mail description, e-mail address.
using PageDetailsFields = std::array<QString, kPageDetailsLineCount>;

// What a field is called in a message about it, in file order.
QString pageDetailsFieldName(int line);

struct PageDetailsBytes {
    std::optional<QByteArray> bytes;
    QString error; // why the fields cannot be stored, when bytes is empty
    explicit operator bool() const { return bytes.has_value(); }
};

// The file's bytes, in UTF-8. A field holding a CR cannot be stored: the reader would end the
// line there and shift every later field, so this is refused instead of writing a file that
// reads back as a different page.
PageDetailsBytes encodePageDetails(const PageDetailsFields& fields);

struct PageDetailsRead {
    std::optional<PageDetailsFields> fields;
    QString error; // why the bytes are not a page details file, when fields is empty
    explicit operator bool() const { return fields.has_value(); }
};

// Reads the first eight lines. A line ends at CR LF or at a lone CR (a lone LF is an ordinary
// character); the end of the file ends the last line. The bytes are UTF-8, or Windows-1252
// when the eight lines are not valid UTF-8. Fails, with every field left out, on fewer than
// eight lines, an empty line or a line that is a single double quote. The values come back
// whole; the boxes they go into apply their own length limits.
PageDetailsRead decodePageDetails(const QByteArray& bytes);

} // namespace pw
