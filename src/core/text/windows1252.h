// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Windows-1252 code page's own characters. Internal to core/text.

namespace pw {

// The byte for a character of Windows-1252's 0x80..0x9F range, or 0 when it is not there.
char cp1252HighByte(char16_t c);

} // namespace pw
