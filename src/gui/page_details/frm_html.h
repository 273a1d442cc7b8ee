#pragma once

#include "core/html/page_generator.h"
#include "core/page_details/page_details_file.h"
#include "core/settings/settings_file.h"
#include "gui/platform/file_dialog.h"
#include "gui/platform/platform.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace pw {

class CodeWindow;

// The page details window: the program's main window with the eight page details.
class frmHTML : public QMainWindow {
    Q_OBJECT
public:
    // settingsFiles are the settings this window and its Settings dialog use.
    frmHTML(Platform& platform, SettingsFiles settingsFiles, QWidget* parent = nullptr);
    ~frmHTML() override;

    bool Modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    // The code window while Create HTML shows it, else null.
    CodeWindow* codeWindow() const;

    // The eight boxes' texts in the order of the page details file, and as the page
    // generator takes them.
    PageDetails fields() const;
    PageDetails pageDetails() const;

    // What the Settings dialog's OK does to this window: the seven settings-backed boxes take
    // the values exactly as given; the page text stays.
    void applySettings(const SettingsRecord& record);

    void Form_Load();
    void cmdHTML_Click();
    void cmdSettings_Click();
    void mnuTextFileItem_Click(int index);

    void txtTitle_Change();
    void txtWebText_Change();
    void txtPicLink_Change();
    void txtPicURL_Change();
    void txtURLDescription_Change();
    void txtURL_Change();
    void txtEmailDescription_Change();
    void txtEMail_Change();

    // Procedures of the File menu. Those that may be refused return whether they completed,
    // so a cancelled dialog or a failed save stops the command that called them. A failure
    // is kept for the File menu's click handler (or the close handling), which reports it.
    bool SaveFile();
    bool NewFile();
    bool SaveFirst();
    // True when the program ends; false when it keeps running.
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

    // The File menu's commands, by item.
    bool newCommand();
    bool openCommand();
    bool saveCommand();
    bool saveAsCommand();
    bool printCommand();

    // The current file name and the title, as a failed save leaves them.
    struct Named {
        QString fileName;
        QString title;
    };
    Named named() const;
    // PrepareFile, SaveFile, then the page counts as saved. A failure returns the name and
    // the title to what they were before the command.
    bool savePage(const Named& before);
    void endProgram();
    // Keeps the first failure of a command for its handler; always false, so a procedure
    // can end with `return fail(reason);`.
    bool fail(const QString& reason);
    // Runs a command the way the File menu does: a failure anywhere in it is reported once,
    // with the default pointer back, by the file error message.
    bool runReported(const std::function<bool()>& command);

    void buildControls();
    QList<QLineEdit*> boxesInFileOrder() const;
    void setFields(const PageDetails& values);

    Platform& platform_;
    SettingsFiles settingsFiles_;
    SettingsRecord settings_;
    // How the current page's file is stored and what followed its eighth line; a new page is
    // UTF-8 with CR LF.
    PageDetailsExtra fileExtra_;
    bool modified_ = false;
    bool programEnding_ = false;
    std::optional<QString> failure_;
    QPointer<CodeWindow> codeWindow_;
};

} // namespace pw
