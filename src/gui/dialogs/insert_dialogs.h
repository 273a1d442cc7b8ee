#pragma once

#include "gui/dialogs/insert_target.h"
#include "gui/platform/platform.h"

#include <QDialog>
#include <QList>
#include <utility>

class QLineEdit;
class QPushButton;
class QLabel;

namespace pw {

// Common behaviour of the four insert dialogs: OK is the default button, Escape closes nothing,
// and every opening starts with empty boxes (a dialog is built for one use). Closing the window
// by its frame is the same as Cancel.
class InsertDialog : public QDialog {
    Q_OBJECT
public:
    void cmdCancel_Click();
    virtual void cmdOK_Click() = 0;

    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The boxes hold at most this many characters in the three link dialogs.
    static constexpr int linkBoxMaxLength = 256;

protected:
    InsertDialog(Platform& platform, InsertTarget& target, QWidget* parent);
    void keyPressEvent(QKeyEvent* event) override;

    // Building blocks of the layouts; positions and sizes are in twips within the client area.
    void setUpWindow(const QString& caption, int clientWidth, int clientHeight);
    QLabel* addLabel(const QString& name, const QString& caption, int left, int top, int width,
                     int height);
    // The label's access key moves the focus to the box.
    QLineEdit* addBox(QLabel* label, const QString& name, int left, int top, int width, int height,
                      int maxLength);
    // Adds OK and Cancel after the boxes in the tab order, puts the focus in the first box and
    // finishes the layout.
    void addButtons(int left, int okTop, int cancelTop);

    // The layout shared by the three link dialogs: a heading, the optional box above the
    // required one, and the buttons to the right.
    struct LinkLayout {
        const char* heading;
        const char* headingCaption;
        const char* optionalLabel;
        const char* optionalCaption;
        const char* optionalBox;
        const char* requiredLabel;
        const char* requiredCaption;
        const char* requiredBox;
    };
    // Returns the optional and the required box.
    std::pair<QLineEdit*, QLineEdit*> addLinkLayout(const LinkLayout& layout);

    // Reports a missing required value and returns false, leaving the dialog open as it is.
    bool requirePresent(const QLineEdit* box, const QString& text, const QString& title);
    // Puts the fragment in place of the selection and closes the dialog.
    void insertAndClose(const QString& fragment);

    Platform& platform_;
    InsertTarget& target_;

private:
    QList<QWidget*> tabOrder_;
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
