#include "core/app_texts.h"
#include "gui/platform/platform.h"

namespace pw {

MsgAnswer MessageBoxes::show(QWidget* parent, Message message) {
    if (message.title.isEmpty())
        message.title = appTitle();
    return ask(parent, message);
}

} // namespace pw
