// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// QScintilla's headers declare their signals and slots with Qt's lower-case keywords, which
// this program's libraries switch off (QT_NO_KEYWORDS). Every use of QScintilla includes it
// through here, where the keywords are mapped to the macros for its headers alone, so no other
// header sees them; code built with the keywords on keeps them.

#include <QtGlobal>

#if defined(signals) || defined(slots) || defined(emit)
#define PW_QSCI_KEYWORDS_WERE_ON
#else
#define signals Q_SIGNALS
#define slots Q_SLOTS
#define emit Q_EMIT
#endif

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>
#include <Qsci/qsciscintillabase.h>

#ifdef PW_QSCI_KEYWORDS_WERE_ON
#undef PW_QSCI_KEYWORDS_WERE_ON
#else
#undef signals
#undef slots
#undef emit
#endif
