// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace pw::html {

// The fixed texts every writer of HTML uses. Inputs are copied as given: nothing is trimmed,
// escaped or encoded. Each fragment ends with CR LF and never begins with a TAB.

inline const QString crlf = QStringLiteral("\r\n");

QString head(const QString& title); // the seven frame lines before the body
QString tail();                     // "</BODY>" CR LF "</HTML>", no final line end

QString titleHeading(const QString& title);
QString textParagraph(const QString& text);
QString pictureLink(const QString& link, const QString& picture);
QString picture(const QString& picture);
QString hyperlink(const QString& target, const QString& linkText);
QString emailLink(const QString& address, const QString& linkText);
QString lineBreak();

// A link's text is its description when both address and description are given, else the
// address itself. Empty means exactly the empty text: blanks count as present.
QString linkText(const QString& address, const QString& description);

// The picture fragment with a link when both are given, without one when only the picture is;
// empty when there is no picture address.
QString pictureOrPictureLink(const QString& link, const QString& pictureAddress);

// A fragment placed as a body line of a generated page: one TAB in front.
QString bodyLine(const QString& fragment);

} // namespace pw::html
