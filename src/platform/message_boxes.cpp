/*
 * Fills an empty message title with the program's title before calling ask.
 */
#include "main/app.h"
#include "platform/platform.h"

namespace pw {

MsgAnswer MessageBoxes::show(QWidget* parent, Message message) {
    if (message.title.isEmpty())
        message.title = appTitle();
    return ask(parent, message);
}

} // namespace pw
