#pragma once

#include <QString>

namespace pw::html {

// The eight page details, as the page details window holds them.
struct PageDetails {
    QString title;
    QString webText;
    QString picLink;
    QString picURL;
    QString urlDescription;
    QString url;
    QString emailDescription;
    QString email;
};

// The complete document: 11 to 14 lines, every line but the last ending with CR LF.
QString generatePage(const PageDetails& details);

} // namespace pw::html
