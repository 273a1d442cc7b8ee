// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/app_texts.h"

namespace pw {

QString windowTitleFor(const QString& fileName) {
    return QStringLiteral("Pagewright - ") + fileName;
}

QString saveAsUtf8Question(const QString& encoding, bool htmlPage) {
    QString text = QStringLiteral("This file is stored as %1, which cannot hold every character "
                                  "it now contains.\n\nSave it as UTF-8 instead?")
                       .arg(encoding);
    if (htmlPage)
        text += QStringLiteral(" The page's META should then name UTF-8 "
                               "(<META charset=\"utf-8\">), or browsers will show it garbled.");
    return text;
}

} // namespace pw
