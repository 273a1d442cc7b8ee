#pragma once

#include "platform/platform.h"
#include "settings/settings_file.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace pw {

// The Settings dialog: edits the default page details kept in the settings file.
class frmSetting : public QDialog {
    Q_OBJECT
public:
    // apply receives the seven values exactly as typed after they were stored.
    using Apply = std::function<void(const SettingsRecord&)>;

    frmSetting(Platform& platform, QString settingsPath, Apply apply, QWidget* parent = nullptr);

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLineEdit* txtTitleSettings = nullptr;
    QLineEdit* txtPicLink = nullptr;
    QLineEdit* txtPicURLSettings = nullptr;
    QLineEdit* txtWebsiteDescription = nullptr;
    QLineEdit* txtURLSettings = nullptr;
    QLineEdit* txtEmailDescription = nullptr;
    QLineEdit* txtEmailSettings = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Platform& platform_;
    QString settingsPath_;
    Apply apply_;
};

} // namespace pw
