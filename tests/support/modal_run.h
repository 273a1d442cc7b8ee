// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/test_util.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <functional>

namespace pw::test {

// Calls a dialog's modal function (ask(), edit()) as the program does and performs steps
// inside the dialog once it is showing and active. Whatever the steps leave open is then
// cancelled, so a failing test cannot hang. wasModal tells whether the dialog was the active
// modal window then.
template <class Dialog, class Result>
Result runModal(Dialog& dialog, Result (Dialog::*call)(), const std::function<void()>& steps,
                bool* wasModal = nullptr) {
    whenIdle([&] {
        const bool active = QTest::qWaitForWindowActive(&dialog);
        if (wasModal)
            *wasModal = active && activeModal() == &dialog;
        steps();
        if (dialog.isVisible())
            dialog.reject();
    });
    return (dialog.*call)();
}

// The dialog's control of that class and object name; a missing one ends the test run.
template <class Control> Control* control(QWidget& dialog, const QString& name) {
    auto* found = dialog.findChild<Control*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// The object name of the control with the keyboard focus.
inline QString focusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(none)");
}

} // namespace pw::test
