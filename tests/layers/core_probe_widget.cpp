// SPDX-License-Identifier: GPL-3.0-or-later
// Built against the core library alone: a widget must be out of reach.
#include "core/text/text_encoding.h"

#include <QWidget>

int pwCoreWidgetProbe() {
    return QWidget().width();
}
