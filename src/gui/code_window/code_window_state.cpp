// SPDX-License-Identifier: GPL-3.0-or-later
// What recovery keeps of the code window, and how it is put back.

#include "gui/code_window/code_window.h"

namespace pw {

CodeWindowState CodeWindow::state() const {
    // This editor keeps no line ends of its own; the window's text speaks CR LF.
    return {text().toUtf8(), fileName_, format_, isModified()};
}

void CodeWindow::restoreState(const CodeWindowState& state) {
    setText(QString::fromUtf8(state.text));
    setCurrentFile(state.fileName, state.format);
    setModified(state.modified);
}

} // namespace pw
