#pragma once

#include "core/settings/settings_file.h"
#include "gui/platform/platform.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pw {

// The Settings dialog: edits the default page details kept in the settings file. Built for
// one use: every opening starts from what the file holds now.
class frmSetting : public QDialog {
    Q_OBJECT
public:
    // apply receives the seven values exactly as typed after they were stored.
    using Apply = std::function<void(const SettingsRecord&)>;

    frmSetting(Platform& platform, SettingsFiles settingsFiles, Apply apply,
               QWidget* parent = nullptr);

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel* Label4 = nullptr;
    QLineEdit* txtTitleSettings = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* txtPicLink = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* txtPicURLSettings = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* txtWebsiteDescription = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtURLSettings = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* txtEmailDescription = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtEmailSettings = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    SettingsRecord boxValues() const;
    // Tells the user about the first value that does not fit its field, and puts the caret
    // there; true when every value fits.
    bool allValuesFit();

    Platform& platform_;
    SettingsFiles settingsFiles_;
    Apply apply_;
    SettingsRecord settings_;
    // Why the stored values could not be read; OK then refuses to replace them.
    QString readError_;
};

} // namespace pw
