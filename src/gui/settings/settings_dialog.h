// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/settings_file.h"
#include "gui/layout/form.h"
#include "gui/platform/platform.h"

#include <QDialog>
#include <optional>

namespace pw {

// The Settings dialog: edits the default page details kept in the settings file. Built for
// one use: every opening starts from what the file holds now.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // Fills the boxes from the settings file; a file that cannot be read is reported here.
    SettingsDialog(Platform& platform, SettingsFiles settingsFiles, QWidget* parent = nullptr);

    // Runs the dialog modally. The values stored on OK, exactly as typed; nothing on Cancel or
    // when the window is closed.
    std::optional<SettingsRecord> edit();

    // The dialog's controls, one row each, in tab order.
    static const FormTable& formTable();

private Q_SLOTS:
    void storeValues();

private:
    void loadStoredValues();
    SettingsRecord boxValues() const;
    // Tells the user about the first value that does not fit its field, and puts the caret
    // there; true when every value fits.
    bool allValuesFit();
    void showFileError(const QString& reason);

    Platform& platform_;
    SettingsFiles settingsFiles_;
    Form form_;
    std::optional<SettingsRecord> stored_;
    // Why the stored values could not be read; OK then refuses to replace them.
    QString readError_;
};

} // namespace pw
