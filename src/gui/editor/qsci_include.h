// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// QScintilla's headers declare their signals and slots with Qt's lower-case keywords, which
// this program's libraries switch off (QT_NO_KEYWORDS); they are mapped to the macros for the
// include alone, so no other header sees them.

#include <QtGlobal>

#if defined(signals) || defined(slots) || defined(emit)
#define PW_QSCI_KEYWORDS_WERE_ON
#else
#define signals Q_SIGNALS
#define slots Q_SLOTS
#define emit Q_EMIT
#endif

#include <Qsci/qsciscintilla.h>
#include <Qsci/qsciscintillabase.h>

#ifdef PW_QSCI_KEYWORDS_WERE_ON
#undef PW_QSCI_KEYWORDS_WERE_ON
#else
#undef signals
#undef slots
#undef emit
#endif
