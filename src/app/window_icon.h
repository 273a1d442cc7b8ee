// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace pw {

// The program's window icon in the sizes window managers draw (title bars, task switchers:
// 16 to 64 pixels). Each size is decoded only when first asked for, so making the icon costs
// nothing; the launcher's icon theme keeps the larger sizes.
QIcon windowIcon();

} // namespace pw
