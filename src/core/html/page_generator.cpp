// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html/page_generator.h"

#include "core/html/fragments.h"

namespace pw::html {

QString generatePage(const PageDetails& d) {
    QString page = head(d.title);
    page += bodyLine(titleHeading(d.title));
    page += bodyLine(textParagraph(d.webText));
    if (!d.picURL.isEmpty())
        page += bodyLine(pictureOrPictureLink(d.picLink, d.picURL));
    if (!d.url.isEmpty())
        page += bodyLine(hyperlink(d.url, linkText(d.url, d.urlDescription)));
    if (!d.email.isEmpty())
        page += bodyLine(emailLink(d.email, linkText(d.email, d.emailDescription)));
    page += tail();
    return page;
}

} // namespace pw::html
