// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text/text_encoding.h"
#include "gui/platform/platform.h"

#include <optional>

class QWidget;

namespace pw {

// Asks whether a text that its file's encoding cannot hold is to be saved as UTF-8 instead.
// Yes gives the format to save with: UTF-8, the file's line ends kept. Cancel gives nothing,
// and nothing is to be saved.
std::optional<TextFormat> askToSaveAsUtf8(Platform& platform, QWidget* parent,
                                          const TextFormat& format, bool htmlPage);

} // namespace pw
