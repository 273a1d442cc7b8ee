// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/app_texts.h"
#include "gui/platform/platform.h"
#include "gui/platform/qt_platform.h"

#include <QLabel>
#include <QMessageBox>

namespace pw {

MsgAnswer MessageBoxes::show(QWidget* parent, Message message) {
    if (message.title.isEmpty())
        message.title = appTitle();
    return ask(parent, message);
}

MsgAnswer QtMessageBoxes::ask(QWidget* parent, const Message& message) {
    QMessageBox box(parent);
    box.setWindowTitle(message.title);
    // Messages carry file names and HTML; neither may be taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(message.text);
    if (!message.detail.isEmpty()) {
        box.setInformativeText(message.detail);
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(Qt::PlainText);
    }
    switch (message.icon) {
    case MsgIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    if (message.buttons == MsgButtons::YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else if (message.buttons == MsgButtons::YesCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    default:
        return message.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
    }
}

} // namespace pw
