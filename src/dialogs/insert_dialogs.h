#pragma once

#include "dialogs/insert_target.h"
#include "platform/platform.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QLabel;

namespace pw {

// Common behaviour of the four insert dialogs: OK is the default button, Escape closes nothing,
// and every opening starts with empty boxes (a dialog is built for one use).
class InsertDialog : public QDialog {
    Q_OBJECT
public:
    void cmdCancel_Click();
    virtual void cmdOK_Click() = 0;

    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    InsertDialog(Platform& platform, InsertTarget& target, QWidget* parent);
    void keyPressEvent(QKeyEvent* event) override;
    // Puts the fragment in place of the selection and closes the dialog.
    void insertAndClose(const QString& fragment);
    // Reports a missing required value; the dialog stays open as it is.
    void reportMissing(const QString& text, const QString& title);

    Platform& platform_;
    InsertTarget& target_;
};

class frmText final : public InsertDialog {
    Q_OBJECT
public:
    frmText(Platform& platform, InsertTarget& target, QWidget* parent = nullptr);
    void cmdOK_Click() override;
    QLineEdit* txtWebText = nullptr;
};

class frmHyperlink final : public InsertDialog {
    Q_OBJECT
public:
    frmHyperlink(Platform& platform, InsertTarget& target, QWidget* parent = nullptr);
    void cmdOK_Click() override;
    QLineEdit* txtURLDescription = nullptr;
    QLineEdit* txtURL = nullptr;
};

class frmPicturelink final : public InsertDialog {
    Q_OBJECT
public:
    frmPicturelink(Platform& platform, InsertTarget& target, QWidget* parent = nullptr);
    void cmdOK_Click() override;
    QLineEdit* txtPicLink = nullptr;
    QLineEdit* txtPicURL = nullptr;
};

class frmEMaillink final : public InsertDialog {
    Q_OBJECT
public:
    frmEMaillink(Platform& platform, InsertTarget& target, QWidget* parent = nullptr);
    void cmdOK_Click() override;
    QLineEdit* txtEmailDescription = nullptr;
    QLineEdit* txtEMail = nullptr;
};

} // namespace pw
