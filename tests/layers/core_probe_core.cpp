// SPDX-License-Identifier: GPL-3.0-or-later
// Built against the core library alone: what core code may include.
#include "core/text/text_encoding.h"

#include <QStringList>

int pwCoreProbe() {
    return int(QStringList{pw::decodeText(QByteArrayLiteral("a"))}.size());
}
