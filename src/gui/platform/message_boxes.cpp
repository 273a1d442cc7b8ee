// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/app_texts.h"
#include "gui/platform/platform.h"
#include "gui/platform/qt_platform.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

namespace pw {

namespace {

// A message box wraps its text at blanks, and breaks a word wider than its line in the middle;
// a path is one such word. The label is made as wide as its widest word, up to most of the
// screen, so ordinary paths stay whole.
void keepWordsWhole(QLabel* label) {
    if (!label)
        return;
    int widest = 0;
    const QFontMetrics metrics = label->fontMetrics();
    for (const QString& word : label->text().split(QRegularExpression(QStringLiteral("\\s+"))))
        widest = qMax(widest, metrics.horizontalAdvance(word));
    const QScreen* screen = label->screen() ? label->screen() : QGuiApplication::primaryScreen();
    const int limit = screen ? screen->availableGeometry().width() * 3 / 4 : widest;
    label->setMinimumWidth(qMin(widest + metrics.averageCharWidth(), limit));
}

// Recover answers Yes and Discard No. With no cancelling button the box cannot be closed
// (Escape, the close button) without choosing one.
MsgAnswer askRecoverDiscard(QMessageBox& box) {
    QPushButton* recover = box.addButton(
        QCoreApplication::translate("pw::MessageBoxes", "&Recover"), QMessageBox::AcceptRole);
    const QPushButton* discard = box.addButton(
        QCoreApplication::translate("pw::MessageBoxes", "&Discard"), QMessageBox::DestructiveRole);
    box.setDefaultButton(recover);
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked == recover)
        return MsgAnswer::Yes;
    return clicked == discard ? MsgAnswer::No : MsgAnswer::Cancel;
}

} // namespace

Message Message::fileError(QString reason) {
    return ok(fileErrorText(), fileErrorTitle(), MsgIcon::None, std::move(reason));
}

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
    keepWordsWhole(box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
    keepWordsWhole(box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")));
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
    } else if (message.buttons != MsgButtons::RecoverDiscard) {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
    if (message.buttons == MsgButtons::RecoverDiscard)
        return askRecoverDiscard(box);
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
