// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html/fragments.h"

namespace pw::html {

namespace {
const QString tab = QStringLiteral("\t");
const QString quote = QStringLiteral("\"");
} // namespace

QString head(const QString& title) {
    return QStringLiteral("<!DOCTYPE html>") + crlf + QStringLiteral("<HTML>") + crlf +
           QStringLiteral("<HEAD>") + crlf + tab + QStringLiteral("<META charset=") + quote +
           QStringLiteral("utf-8") + quote + QStringLiteral(">") + crlf + tab +
           QStringLiteral("<TITLE>") + title + QStringLiteral("</TITLE>") + crlf +
           QStringLiteral("</HEAD>") + crlf + QStringLiteral("<BODY>") + crlf;
}

QString tail() {
    return QStringLiteral("</BODY>") + crlf + QStringLiteral("</HTML>");
}

QString titleHeading(const QString& title) {
    return QStringLiteral("<FONT SIZE=6><P>") + title + QStringLiteral("</P>") + crlf;
}

QString textParagraph(const QString& text) {
    return QStringLiteral("<FONT SIZE=4><P>") + text + QStringLiteral("</P>") + crlf;
}

QString pictureLink(const QString& link, const QString& picture) {
    return QStringLiteral("<P><A HREF= ") + quote + link + quote + QStringLiteral("><IMG SRC= ") +
           quote + picture + quote + QStringLiteral("WIDTH=200 HEIGHT=150></P>") + crlf;
}

QString picture(const QString& picture) {
    return QStringLiteral("<P><IMG SRC= ") + quote + picture + quote +
           QStringLiteral("WIDTH=200 HEIGHT=150></P>") + crlf;
}

QString hyperlink(const QString& target, const QString& linkText) {
    return QStringLiteral("<P></FONT><A HREF=") + quote + target + quote +
           QStringLiteral("><FONT SIZE=2>") + linkText +
           QStringLiteral("</FONT></A><FONT SIZE=2> </P>") + crlf;
}

QString emailLink(const QString& address, const QString& linkText) {
    return QStringLiteral("<P></FONT><A HREF=") + quote + QStringLiteral("mailto:") + address +
           quote + QStringLiteral("><FONT SIZE=2>") + linkText + QStringLiteral("</FONT></A></P>") +
           crlf;
}

QString lineBreak() {
    return QStringLiteral("</br>") + crlf;
}

QString linkText(const QString& address, const QString& description) {
    return (!address.isEmpty() && !description.isEmpty()) ? description : address;
}

QString pictureOrPictureLink(const QString& link, const QString& pictureAddress) {
    if (pictureAddress.isEmpty())
        return {};
    return link.isEmpty() ? picture(pictureAddress) : pictureLink(link, pictureAddress);
}

QString bodyLine(const QString& fragment) {
    return tab + fragment;
}

} // namespace pw::html
