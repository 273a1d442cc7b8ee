#pragma once

#include "platform/file_dialog.h"
#include "platform/platform.h"
#include "settings/settings_file.h"

#include <QList>
#include <QMainWindow>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace pw {

class frmHTMLCode;

// The page details window: the program's main window with the eight page details.
class frmHTML : public QMainWindow {
    Q_OBJECT
public:
    // settingsPath is the settings file this window and its Settings dialog use.
    frmHTML(Platform& platform, QString settingsPath, QWidget* parent = nullptr);
    ~frmHTML() override;

    bool Modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    // The code window while Create HTML shows it, else null.
    frmHTMLCode* codeWindow() const { return codeWindow_; }

    void Form_Load();
    void cmdHTML_Click();
    void cmdSettings_Click();
    void mnuTextFileItem_Click(int index);

    // Procedures of the File menu. Those that may be refused return whether they completed,
    // so a cancelled dialog or a failed save stops the command that called them.
    bool SaveFile();
    bool NewFile();
    bool SaveFirst();
    bool FinishExit();

    QLabel* Label4 = nullptr;
    QLineEdit* txtTitle = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtWebText = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* txtPicLink = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* txtPicURL = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* txtURLDescription = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtURL = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* txtEmailDescription = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtEMail = nullptr;
    QPushButton* cmdHTML = nullptr;
    QPushButton* cmdSettings = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QMenu* mnuFileText = nullptr;
    QList<QAction*> mnuTextFileItem;
    FileDialog dlgOpen;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool PrepareFile();

    Platform& platform_;
    QString settingsPath_;
    SettingsRecord settings_;
    bool modified_ = false;
    frmHTMLCode* codeWindow_ = nullptr;
};

} // namespace pw
