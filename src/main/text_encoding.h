#pragma once

#include <QByteArray>
#include <QString>

namespace pw {

// All files are written in UTF-8 without a byte-order mark. Files are read as UTF-8 when their
// bytes are valid UTF-8 and as Windows-1252 otherwise (files written by Windows programs), so
// no byte is ever refused or lost.
QByteArray encodeText(QStringView text);
QString decodeText(const QByteArray& bytes);

bool isValidUtf8(const QByteArray& bytes);
QString decodeWindows1252(const QByteArray& bytes);

// The UTF-8 form of text, cut to at most maxBytes without splitting a character.
QByteArray encodeTextLimited(const QString& text, int maxBytes);

} // namespace pw
