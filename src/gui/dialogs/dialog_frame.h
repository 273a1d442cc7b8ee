// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QDialog;

namespace pw {

class Form;

// What every fixed dialog of the program shares, once its form is built: OK ("cmdOK") is the
// default button, so Enter in any box presses it; Cancel ("cmdCancel") and the window frame
// close it; Escape closes nothing, so it never throws away what the user typed. The client
// area gets its size in twips and keeps it (the controls stand at fixed places), and the focus
// starts in the first control of the tab order.
void finishDialog(QDialog* dialog, const Form& form, int clientWidth, int clientHeight);

// Escape closes nothing in the dialog: QDialog would close on it once the focused control let
// the key pass.
void keepEscapeFromClosing(QDialog* dialog);

} // namespace pw
