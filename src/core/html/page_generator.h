// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/page_details/page_details.h"

#include <QString>

namespace pw::html {

// The complete document: 11 to 14 lines, every line but the last ending with CR LF.
QString generatePage(const PageDetails& details);

} // namespace pw::html
