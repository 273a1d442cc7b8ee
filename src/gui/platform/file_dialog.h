// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/platform/platform.h"

#include <QString>

namespace pw {

// The rules every file dialog follows, the real one and the tests' double alike.

// The file a name typed or picked in a dialog (a full path) stands for. defaultExt, when set,
// is appended after a point only to a name without an extension that names nothing as it
// stands: an existing file, picked or typed, is always that file.
QString finalFileName(const QString& path, const QString& defaultExt);

// Whether a Save dialog asks before it lets finalName replace what is there: only when
// finalName names an existing file other than the window's current file.
bool asksBeforeReplacing(const QString& finalName, const QString& currentName);

} // namespace pw
