// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/dialog_frame.h"

#include "gui/layout/form.h"
#include "gui/layout/form_layout.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace pw {

namespace {

// QDialog closes on Escape once the focused control has let the key pass; this takes it
// there first.
class EscapeKeeper final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void keepEscapeFromClosing(QDialog* dialog) {
    dialog->installEventFilter(new EscapeKeeper(dialog));
}

void finishDialog(QDialog* dialog, const Form& form, int clientWidth, int clientHeight) {
    form.button("cmdOK")->setDefault(true);
    QObject::connect(form.button("cmdCancel"), &QPushButton::clicked, dialog, &QDialog::reject);
    keepEscapeFromClosing(dialog);
    dialog->setFixedSize(form.clientSize(dialog, clientWidth, clientHeight));
    form.tabOrder().first()->setFocus();
}

} // namespace pw
