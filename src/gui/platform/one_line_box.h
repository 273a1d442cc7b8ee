// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QLineEdit;

namespace pw {

// The text as one line: each line break (CR LF, CR or LF) becomes one blank.
QString asOneLine(const QString& text);

// A one-line box takes pasted and dropped text as one line, each line break a blank, as if
// it had been typed; otherwise a line break would sit in the box unseen, looking like a
// blank. Only what the user brings in is changed: text the program sets stays as it is.
void keepPastesOnOneLine(QLineEdit* box);

} // namespace pw
