/*
 * Builds the Settings dialog, keeping the platform, the settings file path and the apply callback
 * for its handlers.
 */
#include "settings/frm_setting.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace pw {

frmSetting::frmSetting(Platform& platform, QString settingsPath, Apply apply, QWidget* parent)
    : QDialog(parent), platform_(platform), settingsPath_(std::move(settingsPath)),
      apply_(std::move(apply)) {}

void frmSetting::Form_Load() {}
void frmSetting::cmdOK_Click() {}
void frmSetting::cmdCancel_Click() {}
void frmSetting::keyPressEvent(QKeyEvent* event) { QDialog::keyPressEvent(event); }

} // namespace pw
