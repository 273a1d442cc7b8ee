// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/app_texts.h"

#include <QCoreApplication>

namespace pw {

QString windowTitleFor(const QString& fileName) {
    return QCoreApplication::translate("pw::AppTexts", "Pagewright - %1").arg(fileName);
}

QString untitledWindowTitle() {
    return QCoreApplication::translate("pw::AppTexts", "Pagewright - Untitled");
}

QString fileErrorText() {
    return QCoreApplication::translate("pw::AppTexts", "There was a file error.");
}

QString fileErrorTitle() {
    return QCoreApplication::translate("pw::AppTexts", "File Error");
}

QString saveAsUtf8Question(const QString& encoding, bool htmlPage) {
    // Two whole sentences rather than one and an addition: a translation may order them
    // differently.
    if (htmlPage)
        return QCoreApplication::translate(
                   "pw::AppTexts",
                   "This file is stored as %1, which cannot hold every character it now "
                   "contains.\n\nSave it as UTF-8 instead? The page's META should then "
                   "name UTF-8 (<META charset=\"utf-8\">), or browsers will show it "
                   "garbled.")
            .arg(encoding);
    return QCoreApplication::translate(
               "pw::AppTexts",
               "This file is stored as %1, which cannot hold every character it now "
               "contains.\n\nSave it as UTF-8 instead?")
        .arg(encoding);
}

QString saveAsUtf8Title() {
    return QCoreApplication::translate("pw::AppTexts", "Save as UTF-8?");
}

} // namespace pw
