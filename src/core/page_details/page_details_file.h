// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/page_details/page_details.h"
#include "core/result.h"
#include "core/text/text_encoding.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace pw {

// A page details file is eight lines, one per field, each the field's text between double
// quotes and ended by CR LF. Nothing inside a value is escaped: the reader takes off exactly
// one quote at each end, so every single-line text reads back unchanged.
constexpr int kPageDetailsLineCount = PageDetails::kFieldCount;


// What a field is called in a message about it, in file order.
QString pageDetailsFieldName(int line);

// What a page details file holds besides the eight fields, so that saving it again writes the
// same bytes: how it is stored, and whatever followed the eighth line.
struct PageDetailsExtra {
    TextFormat format; // a new page: UTF-8, CR LF
    // What follows the eighth line, from its own line end on, as the file had it in bytes,
    // ending with a line end (one is added when the file had none); empty when the eighth line
    // ends the file. Not fields: the eight lines alone decide the encoding of the fields, so
    // lines written elsewhere in another code page change none.
    QByteArray tail;
};

// The file's bytes: each field between double quotes and followed by the file's line end, in
// the file's encoding (with its byte-order mark), then the lines after the eighth and one line
// end. A field holding a CR cannot be stored: the reader would end the line there and shift
// every later field, so this is refused instead of writing a file that reads back as a
// different page.
// Fails, too, when the file's encoding cannot hold a character of the fields: ask
// fitsEncoding() first to offer another encoding instead.
Result<QByteArray> encodePageDetails(const PageDetails& fields,
                                     const PageDetailsExtra& extra = {});

// Whether the file's encoding can hold every character of the fields.
bool fitsEncoding(const PageDetails& fields, const TextFormat& format);

// A page details file as read: its fields and what it holds besides them.
struct PageDetailsFile {
    PageDetails fields;
    PageDetailsExtra extra;
};

// Reads the first eight lines. A line ends at CR LF or at a lone CR (a lone LF is an ordinary
// character, so a file with LF line ends is one line); the end of the file ends the last line.
// The encoding is a byte-order mark's, else UTF-8 when the eight lines are valid UTF-8, else
// Windows-1252. Fails, with every field left out, on fewer than eight lines, an empty line or
// a line that is a single double quote. The values come back whole; the boxes they go into
// apply their own length limits. Lines after the eighth are not fields; they come back in
// extra.tail and are written again after the eight lines.
Result<PageDetailsFile> decodePageDetails(const QByteArray& bytes);

} // namespace pw
