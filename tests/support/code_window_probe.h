// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/editor/code_editor.h"

#include <QAction>
#include <QString>

// The HTML code window as tests and benchmarks reach it: its editor and its menu commands,
// found by object name, the way accessibility tools find them.
namespace pw::test {

inline CodeEditor* codeEditor(const QWidget& codeWindow) {
    return codeWindow.findChild<CodeEditor*>(QStringLiteral("txtHTML"));
}

inline bool codeModified(const QWidget& codeWindow) {
    return codeEditor(codeWindow)->isTextModified();
}

inline void setCodeModified(const QWidget& codeWindow, bool modified) {
    codeEditor(codeWindow)->setTextModified(modified);
}

// Runs a menu command, e.g. "mnuHTMLFileItem2"; a name that is not there is a fatal error.
inline void runCommand(QWidget& window, const QString& action) {
    auto* command = window.findChild<QAction*>(action);
    if (!command)
        qFatal("no action %s", qPrintable(action));
    command->trigger();
}

} // namespace pw::test
