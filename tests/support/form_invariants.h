// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/layout/form.h"

#include <QStringList>

class QWidget;

namespace pw::test {

// What is wrong with a built form, in words; empty when nothing is: a control of the table
// missing or outside the client area, two controls overlapping (beyond the edge a table may
// lay one row over another), a caption (label or button) narrower than its text, or a tab
// order other than the table's.
QStringList formProblems(const QWidget* window, const FormTable& table);

} // namespace pw::test
