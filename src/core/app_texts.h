// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace pw {

// The application title: message boxes without a title of their own carry it.
inline QString appTitle() {
    return QStringLiteral("Pagewright");
}

// "Pagewright - Untitled", or "Pagewright - " followed by the file name.
QString windowTitleFor(const QString& fileName);
QString untitledWindowTitle();

// The file error message, shared by both main windows.
QString fileErrorText();
QString fileErrorTitle();

// Asked before a save when the file's encoding cannot hold every character of the text: Yes
// saves in UTF-8, Cancel saves nothing. Nothing is ever written as "?" or left out.
QString saveAsUtf8Question(const QString& encoding, bool htmlPage);
QString saveAsUtf8Title();

} // namespace pw
