// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// QScintilla's headers declare their signals and slots with Qt's bare keywords, which this
// program's libraries turn off (QT_NO_KEYWORDS). Every use of QScintilla includes it through
// here, where signals and slots mean what QScintilla expects for the length of its headers only.

#include <QObject>

#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>
#undef signals
#undef slots
