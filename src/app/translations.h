// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>

namespace pw {

// Installs, for locale, Qt's own translations (its standard buttons and dialogs) and the
// program's, each where one exists; texts without one stay English. Call once the
// application object exists: it owns the translators.
void loadTranslations(const QLocale& locale = QLocale());

} // namespace pw
