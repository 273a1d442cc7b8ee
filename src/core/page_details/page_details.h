// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace pw {

// The eight page details: what the page details window shows, the page generator takes, a
// page details file stores (one line each, in this order) and, but for the page text, the
// settings file keeps as defaults.
struct PageDetails {
    QString title;
    QString webText;          // the page text
    QString picLink;          // where the picture links to
    QString picURL;           // the picture's address
    QString urlDescription;   // the hyperlink's description
    QString url;              // the website's address
    QString emailDescription; // the e-mail link's description
    QString email;            // the e-mail address

    static constexpr int kFieldCount = 8;

    // The fields by their line in a page details file.
    const QString& operator[](int line) const { return const_cast<PageDetails&>(*this)[line]; }
    QString& operator[](int line) {
        QString* const fields[kFieldCount] = {&title,          &webText, &picLink,
                                              &picURL,         &urlDescription, &url,
                                              &emailDescription, &email};
        return *fields[line];
    }

    friend bool operator==(const PageDetails& a, const PageDetails& b) {
        for (int line = 0; line < kFieldCount; ++line)
            if (a[line] != b[line])
                return false;
        return true;
    }
    friend bool operator!=(const PageDetails& a, const PageDetails& b) { return !(a == b); }
};

} // namespace pw
