// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/encoding_question.h"

#include "core/app_texts.h"

namespace pw {

std::optional<TextFormat> askToSaveAsUtf8(Platform& platform, QWidget* parent,
                                          const TextFormat& format, bool htmlPage) {
    const Message question =
        Message::yesCancel(saveAsUtf8Question(encodingName(format), htmlPage), saveAsUtf8Title());
    if (platform.messages.show(parent, question) != MsgAnswer::Yes)
        return std::nullopt;
    TextFormat utf8 = format;
    utf8.encoding = FileEncoding::Utf8;
    utf8.charset.clear();
    return utf8;
}

} // namespace pw
