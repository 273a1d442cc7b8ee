#include "dialogs/insert_dialogs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace pw {

InsertDialog::InsertDialog(Platform& platform, InsertTarget& target, QWidget* parent)
    : QDialog(parent), platform_(platform), target_(target) {}
void InsertDialog::cmdCancel_Click() { close(); }
void InsertDialog::keyPressEvent(QKeyEvent* event) { QDialog::keyPressEvent(event); }
void InsertDialog::insertAndClose(const QString& fragment) {
    target_.replaceSelection(fragment);
    close();
}
void InsertDialog::reportMissing(const QString& text, const QString& title) {
    platform_.messages.show(this, Message::ok(text, title));
}

frmText::frmText(Platform& p, InsertTarget& t, QWidget* parent) : InsertDialog(p, t, parent) {}
void frmText::cmdOK_Click() {}
frmHyperlink::frmHyperlink(Platform& p, InsertTarget& t, QWidget* parent)
    : InsertDialog(p, t, parent) {}
void frmHyperlink::cmdOK_Click() {}
frmPicturelink::frmPicturelink(Platform& p, InsertTarget& t, QWidget* parent)
    : InsertDialog(p, t, parent) {}
void frmPicturelink::cmdOK_Click() {}
frmEMaillink::frmEMaillink(Platform& p, InsertTarget& t, QWidget* parent)
    : InsertDialog(p, t, parent) {}
void frmEMaillink::cmdOK_Click() {}

} // namespace pw
