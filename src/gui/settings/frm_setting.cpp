#include "gui/settings/frm_setting.h"

#include "core/app_texts.h"
#include "core/text/text_encoding.h"
#include "gui/layout/form_layout.h"
#include "gui/platform/one_line_box.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace pw {

namespace {

constexpr int kLabelPoints = 12;
constexpr double kTitlePoints = 13.5;

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                  int width, int height) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(sansFont(kLabelPoints));
    placeInTwips(label, left, top, width, height);
    return label;
}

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

QLineEdit* makeBox(QWidget* parent, const char* name, QLabel* label, int left, int top, int width,
                   int height) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(kSettingsFieldBytes);
    box->setValidator(new FieldValidator(box));
    keepPastesOnOneLine(box);
    placeInTwips(box, left, top, width, height);
    label->setBuddy(box);
    return box;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, int left,
                        int top, int width, int height) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    placeInTwips(button, left, top, width, height);
    return button;
}

} // namespace

frmSetting::frmSetting(Platform& platform, SettingsFiles settingsFiles, Apply apply,
                       QWidget* parent)
    : QDialog(parent), platform_(platform), settingsFiles_(std::move(settingsFiles)),
      apply_(std::move(apply)) {
    setObjectName(QStringLiteral("frmSetting"));
    setWindowTitle(QStringLiteral("Settings"));
    setFont(sansFont());

    Label4 = makeLabel(this, "Label4", QStringLiteral("&Title"), 480, 375, 1215, 375);
    txtTitleSettings = makeBox(this, "txtTitleSettings", Label4, 1680, 360, 10095, 420);
    txtTitleSettings->setFont(sansFont(kTitlePoints));
    Label8 = makeLabel(this, "Label8", QStringLiteral("Picture &Link"), 480, 1080, 1695, 375);
    txtPicLink = makeBox(this, "txtPicLink", Label8, 2280, 1080, 9495, 375);
    Label6 = makeLabel(this, "Label6", QStringLiteral("&Picture (URL)"), 480, 1455, 1695, 375);
    txtPicURLSettings = makeBox(this, "txtPicURLSettings", Label6, 2280, 1455, 9495, 375);
    Label5 = makeLabel(this, "Label5", QStringLiteral("&Description"), 480, 2040, 1695, 375);
    txtWebsiteDescription = makeBox(this, "txtWebsiteDescription", Label5, 2280, 2040, 9495, 375);
    Label1 = makeLabel(this, "Label1", QStringLiteral("&Website (URL)"), 480, 2415, 1695, 375);
    txtURLSettings = makeBox(this, "txtURLSettings", Label1, 2280, 2415, 9495, 375);
    Label7 = makeLabel(this, "Label7", QStringLiteral("D&escription"), 480, 3000, 1695, 375);
    txtEmailDescription = makeBox(this, "txtEmailDescription", Label7, 2280, 3000, 9495, 375);
    Label2 = makeLabel(this, "Label2", QStringLiteral("E&Mail Address"), 480, 3375, 1575, 375);
    txtEmailSettings = makeBox(this, "txtEmailSettings", Label2, 2280, 3375, 9495, 375);
    cmdOK = makeButton(this, "cmdOK", QStringLiteral("&OK"), 12000, 360, 1455, 615);
    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"), 12000, 1200, 1455, 615);

    // Enter in any box presses OK; a button that has the focus takes Enter itself.
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmSetting::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSetting::cmdCancel_Click);

    const QList<QWidget*> tabOrder = {txtTitleSettings,      txtPicLink,     txtPicURLSettings,
                                      txtWebsiteDescription, txtURLSettings, txtEmailDescription,
                                      txtEmailSettings,      cmdOK,          cmdCancel};
    chainTabOrder(tabOrder);
    fitCaptions(this);

    resizeClientInTwips(this, 13995, 4200);
    setFixedSize(size()); // the controls sit at fixed places; a larger window adds nothing

    Form_Load();
    txtTitleSettings->setFocus();
}

void frmSetting::Form_Load() {
    const Result<SettingsRecord> read = ReadSettings(settingsFiles_);
    settings_ = read ? *read : SettingsRecord();
    readError_ = read.errorText();
    txtTitleSettings->setText(settings_.title);
    txtPicLink->setText(settings_.picLink);
    txtPicURLSettings->setText(settings_.picURL);
    txtWebsiteDescription->setText(settings_.urlDescription);
    txtURLSettings->setText(settings_.url);
    txtEmailDescription->setText(settings_.emailDescription);
    txtEmailSettings->setText(settings_.email);
    if (!readError_.isEmpty())
        platform_.messages.show(
            this, Message::ok(fileErrorText(), fileErrorTitle(), MsgIcon::None, readError_));
}

SettingsRecord frmSetting::boxValues() const {
    SettingsRecord values;
    values.title = txtTitleSettings->text();
    values.picLink = txtPicLink->text();
    values.picURL = txtPicURLSettings->text();
    values.urlDescription = txtWebsiteDescription->text();
    values.url = txtURLSettings->text();
    values.emailDescription = txtEmailDescription->text();
    values.email = txtEmailSettings->text();
    return values;
}

bool frmSetting::allValuesFit() {
    const QList<std::pair<QLabel*, QLineEdit*>> fields = {
        {Label4, txtTitleSettings},      {Label8, txtPicLink},     {Label6, txtPicURLSettings},
        {Label5, txtWebsiteDescription}, {Label1, txtURLSettings}, {Label7, txtEmailDescription},
        {Label2, txtEmailSettings}};
    for (const auto& [label, box] : fields) {
        if (fitsSettingsField(box->text()))
            continue;
        // Only a value read from a settings file in another code page can be too long: the
        // box refuses every edit that would make it so. It is never cut without a word.
        QString caption = label->text();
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

void frmSetting::cmdOK_Click() {
    // Boxes that could not be filled from the file would replace every stored value, most of
    // them with blanks the user never chose; only Cancel, and a fresh opening, go on from here.
    if (!readError_.isEmpty()) {
        platform_.messages.show(
            this, Message::ok(fileErrorText(), fileErrorTitle(), MsgIcon::None,
                              tr("The stored settings could not be read, so they are not "
                                 "replaced. %1")
                                  .arg(readError_)));
        return;
    }
    if (!allValuesFit())
        return;
    settings_ = boxValues();
    // When the defaults could not be stored the user keeps what was typed and may try again
    // or cancel; the page details window is changed only together with the file.
    if (const Result<void> written = WriteSettings(settingsFiles_, settings_); !written) {
        platform_.messages.show(
            this, Message::ok(fileErrorText(), fileErrorTitle(), MsgIcon::None, written.errorText()));
        return;
    }
    if (apply_)
        apply_(settings_);
    accept();
}

void frmSetting::cmdCancel_Click() {
    reject();
}

void frmSetting::keyPressEvent(QKeyEvent* event) {
    // No button is bound to Escape: it must not throw away what the user typed.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace pw
