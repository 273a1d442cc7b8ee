// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/settings/settings_dialog.h"

#include "core/text/text_encoding.h"
#include "gui/dialogs/dialog_frame.h"
#include "gui/platform/one_line_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace pw {

namespace {

constexpr int kClientWidth = 13995;
constexpr int kClientHeight = 4200;

// Each box with the label that names it and the field it stands for, in field order.
struct Field {
    const char* label;
    const char* box;
    QString SettingsRecord::*value;
};

const Field kFields[] = {
    {"Label4", "txtTitleSettings", &SettingsRecord::title},
    {"Label8", "txtPicLink", &SettingsRecord::picLink},
    {"Label6", "txtPicURLSettings", &SettingsRecord::picURL},
    {"Label5", "txtWebsiteDescription", &SettingsRecord::urlDescription},
    {"Label1", "txtURLSettings", &SettingsRecord::url},
    {"Label7", "txtEmailDescription", &SettingsRecord::emailDescription},
    {"Label2", "txtEmailSettings", &SettingsRecord::email},
};

// A field holds 256 bytes as the file writes them, fewer characters where they take more than
// one byte each: an edit that would not fit is refused, so nothing is cut when the file is
// written.
class FieldValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return fitsSettingsField(input) ? Acceptable : Invalid;
    }
};

} // namespace

const FormTable& SettingsDialog::formTable() {
    using K = ControlKind;
    static const FormTable table{
        "pw::SettingsDialog",
        {{K::Label, "Label4", QT_TRANSLATE_NOOP("pw::SettingsDialog", "&Title"), 480, 375, 1215,
          375, 12},
         {K::Box, "txtTitleSettings", QT_TRANSLATE_NOOP("pw::SettingsDialog", "Title"), 1680, 360,
          10095, 420, 13.5},
         {K::Label, "Label8", QT_TRANSLATE_NOOP("pw::SettingsDialog", "Picture &Link"), 480, 1080,
          1695, 375, 12},
         {K::Box, "txtPicLink", QT_TRANSLATE_NOOP("pw::SettingsDialog", "Picture link"), 2280, 1080,
          9495, 375},
         {K::Label, "Label6", QT_TRANSLATE_NOOP("pw::SettingsDialog", "&Picture (URL)"), 480, 1455,
          1695, 375, 12},
         {K::Box, "txtPicURLSettings", QT_TRANSLATE_NOOP("pw::SettingsDialog", "Picture address"),
          2280, 1455, 9495, 375},
         {K::Label, "Label5", QT_TRANSLATE_NOOP("pw::SettingsDialog", "&Description"), 480, 2040,
          1695, 375, 12},
         {K::Box, "txtWebsiteDescription",
          QT_TRANSLATE_NOOP("pw::SettingsDialog", "Hyperlink description"), 2280, 2040, 9495, 375},
         {K::Label, "Label1", QT_TRANSLATE_NOOP("pw::SettingsDialog", "&Website (URL)"), 480, 2415,
          1695, 375, 12},
         {K::Box, "txtURLSettings", QT_TRANSLATE_NOOP("pw::SettingsDialog", "Website address"),
          2280, 2415, 9495, 375},
         {K::Label, "Label7", QT_TRANSLATE_NOOP("pw::SettingsDialog", "D&escription"), 480, 3000,
          1695, 375, 12},
         {K::Box, "txtEmailDescription",
          QT_TRANSLATE_NOOP("pw::SettingsDialog", "E-mail link description"), 2280, 3000, 9495,
          375},
         {K::Label, "Label2", QT_TRANSLATE_NOOP("pw::SettingsDialog", "E&Mail Address"), 480, 3375,
          1575, 375, 12},
         {K::Box, "txtEmailSettings", QT_TRANSLATE_NOOP("pw::SettingsDialog", "E-mail address"),
          2280, 3375, 9495, 375},
         {K::Button, "cmdOK", QT_TRANSLATE_NOOP("pw::SettingsDialog", "&OK"), 12000, 360, 1455,
          615},
         {K::Button, "cmdCancel", QT_TRANSLATE_NOOP("pw::SettingsDialog", "&Cancel"), 12000, 1200,
          1455, 615}}};
    return table;
}

SettingsDialog::SettingsDialog(Platform& platform, SettingsFiles settingsFiles, QWidget* parent)
    : QDialog(parent), platform_(platform), settingsFiles_(std::move(settingsFiles)),
      form_(Form::build(this, formTable())) {
    setObjectName(QStringLiteral("frmSetting"));
    setWindowTitle(tr("Settings"));

    for (const Field& field : kFields) {
        QLineEdit* box = form_.box(field.box);
        box->setMaxLength(kSettingsFieldBytes);
        box->setValidator(new FieldValidator(box));
        keepPastesOnOneLine(box);
    }
    connect(form_.button("cmdOK"), &QPushButton::clicked, this, &SettingsDialog::storeValues);
    finishDialog(this, form_, kClientWidth, kClientHeight);
    loadStoredValues();
}

std::optional<SettingsRecord> SettingsDialog::edit() {
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return stored_;
}

void SettingsDialog::loadStoredValues() {
    const Result<SettingsRecord> read = ReadSettings(settingsFiles_);
    const SettingsRecord values = read ? *read : SettingsRecord();
    readError_ = read.errorText();
    for (const Field& field : kFields)
        form_.box(field.box)->setText(values.*field.value);
    if (!readError_.isEmpty())
        showFileError(readError_);
}

void SettingsDialog::showFileError(const QString& reason) {
    platform_.messages.show(this, Message::fileError(reason));
}

SettingsRecord SettingsDialog::boxValues() const {
    SettingsRecord values;
    for (const Field& field : kFields)
        values.*field.value = form_.box(field.box)->text();
    return values;
}

bool SettingsDialog::allValuesFit() {
    for (const Field& field : kFields) {
        QLineEdit* box = form_.box(field.box);
        if (fitsSettingsField(box->text()))
            continue;
        // Only a value read from a settings file in another code page can be too long: the
        // box refuses every edit that would make it so. It is never cut without a word.
        QString caption = form_.label(field.label)->text();
        caption.remove(QLatin1Char('&'));
        platform_.messages.show(
            this, Message::ok(tr("The %1 does not fit the settings file: it takes %2 bytes, "
                                 "and a field keeps %3. Shorten it and press OK again.")
                                  .arg(caption)
                                  .arg(encodeText(box->text()).size())
                                  .arg(kSettingsFieldBytes),
                              windowTitle()));
        box->setFocus();
        box->selectAll();
        return false;
    }
    return true;
}

void SettingsDialog::storeValues() {
    // Boxes that could not be filled from the file would replace every stored value, most of
    // them with blanks the user never chose; only Cancel, and a fresh opening, go on from here.
    if (!readError_.isEmpty()) {
        showFileError(tr("The stored settings could not be read, so they are not replaced. %1")
                          .arg(readError_));
        return;
    }
    if (!allValuesFit())
        return;
    const SettingsRecord values = boxValues();
    // When the defaults could not be stored the user keeps what was typed and may try again
    // or cancel; the caller changes nothing unless the file was written.
    if (const Result<void> written = WriteSettings(settingsFiles_, values); !written) {
        showFileError(written.errorText());
        return;
    }
    stored_ = values;
    accept();
}

} // namespace pw
