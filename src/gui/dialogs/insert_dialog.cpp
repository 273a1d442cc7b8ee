// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/insert_dialog.h"

#include "core/html/fragments.h"
#include "gui/dialogs/dialog_frame.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <limits>

namespace pw {

// What sets one insert dialog apart from the others.
struct InsertForm {
    const char* objectName;
    const char* title;
    int clientWidth, clientHeight; // in twips
    FormTable form;
    int maxLength; // of every box
    // The box that must not be empty, with the message that says so; null when none must.
    const char* requiredBox;
    const char* missingText;
    const char* missingTitle;
    // The fragment from the boxes' texts in tab order.
    QString (*fragment)(const QStringList& values);
};

namespace {

using K = ControlKind;

// The link dialogs' boxes hold at most this many characters; the paragraph may be as long as
// the user likes (QLineEdit would otherwise stop at 32767 characters).
constexpr int kLinkMaxLength = 256;
constexpr int kUnlimited = std::numeric_limits<int>::max();

// The three link dialogs share one layout: a heading, the optional box above the required
// one, and the buttons to the right.
// A box's caption is the name screen readers give it.
struct LinkRow {
    const char* label;
    const char* caption;
    const char* box;
    const char* boxName;
};

FormTable linkForm(const char* heading, const char* headingCaption, const LinkRow& optional,
                   const LinkRow& required) {
    return {
        "pw::InsertDialog",
        {{K::Label, heading, headingCaption, 1920, 240, 1815, 375, 12},
         {K::Label, optional.label, optional.caption, 120, 600, 1695, 375, 12},
         {K::Box, optional.box, optional.boxName, 1920, 600, 9495, 375},
         {K::Label, required.label, required.caption, 120, 1200, 1695, 375, 12},
         {K::Box, required.box, required.boxName, 1920, 1200, 9495, 375},
         {K::Button, "cmdOK", QT_TRANSLATE_NOOP("pw::InsertDialog", "&OK"), 11760, 360, 1455, 615},
         {K::Button, "cmdCancel", QT_TRANSLATE_NOOP("pw::InsertDialog", "&Cancel"), 11760, 1200,
          1455, 615}}};
}

// In the order of InsertDialog::Fragment.
const InsertForm kForms[] = {
    {"frmText",
     QT_TRANSLATE_NOOP("pw::InsertDialog", "Insert Text"),
     13320,
     1905,
     {"pw::InsertDialog",
      {{K::Label, "Label3", QT_TRANSLATE_NOOP("pw::InsertDialog", "Te&xt"), 120, 240, 1815, 375,
        12},
       {K::Box, "txtWebText", QT_TRANSLATE_NOOP("pw::InsertDialog", "Text"), 120, 600, 11295, 420,
        12},
       {K::Button, "cmdOK", QT_TRANSLATE_NOOP("pw::InsertDialog", "&OK"), 11640, 240, 1455, 615},
       {K::Button, "cmdCancel", QT_TRANSLATE_NOOP("pw::InsertDialog", "&Cancel"), 11640, 1080, 1455,
        615}}},
     kUnlimited,
     nullptr,
     nullptr,
     nullptr,
     [](const QStringList& v) { return html::textParagraph(v[0]); }},
    {"frmHyperlink", QT_TRANSLATE_NOOP("pw::InsertDialog", "Insert Hyperlink"), 13425, 2040,
     linkForm("Label10", QT_TRANSLATE_NOOP("pw::InsertDialog", "Hyperlink"),
              {"Label5", QT_TRANSLATE_NOOP("pw::InsertDialog", "&Description"), "txtURLDescription",
               QT_TRANSLATE_NOOP("pw::InsertDialog", "Hyperlink description")},
              {"Label1", QT_TRANSLATE_NOOP("pw::InsertDialog", "&Website URL"), "txtURL",
               QT_TRANSLATE_NOOP("pw::InsertDialog", "Website address")}),
     kLinkMaxLength, "txtURL", QT_TRANSLATE_NOOP("pw::InsertDialog", "Must enter a Hyperlink."),
     QT_TRANSLATE_NOOP("pw::InsertDialog", "Hyperlink"),
     [](const QStringList& v) { return html::hyperlink(v[1], html::linkText(v[1], v[0])); }},
    {"frmPicturelink", QT_TRANSLATE_NOOP("pw::InsertDialog", "Insert Picture Link"), 13440, 2040,
     linkForm("Label9", QT_TRANSLATE_NOOP("pw::InsertDialog", "Picture Hyperlink"),
              {"Label8", QT_TRANSLATE_NOOP("pw::InsertDialog", "Picture &Link"), "txtPicLink",
               QT_TRANSLATE_NOOP("pw::InsertDialog", "Picture link")},
              {"Label6", QT_TRANSLATE_NOOP("pw::InsertDialog", "&Picture (URL)"), "txtPicURL",
               QT_TRANSLATE_NOOP("pw::InsertDialog", "Picture address")}),
     kLinkMaxLength, "txtPicURL",
     QT_TRANSLATE_NOOP("pw::InsertDialog", "Must enter a Picture URL."),
     QT_TRANSLATE_NOOP("pw::InsertDialog", "Picture URL"),
     [](const QStringList& v) { return html::pictureOrPictureLink(v[0], v[1]); }},
    {"frmEMaillink", QT_TRANSLATE_NOOP("pw::InsertDialog", "Insert Email Link"), 13410, 2070,
     linkForm("Label11", QT_TRANSLATE_NOOP("pw::InsertDialog", "Email Link"),
              {"Label7", QT_TRANSLATE_NOOP("pw::InsertDialog", "D&escription"),
               "txtEmailDescription",
               QT_TRANSLATE_NOOP("pw::InsertDialog", "E-mail link description")},
              {"Label2", QT_TRANSLATE_NOOP("pw::InsertDialog", "E&Mail Address"), "txtEMail",
               QT_TRANSLATE_NOOP("pw::InsertDialog", "E-mail address")}),
     kLinkMaxLength, "txtEMail",
     QT_TRANSLATE_NOOP("pw::InsertDialog", "Must enter a email address."),
     QT_TRANSLATE_NOOP("pw::InsertDialog", "Email Address"),
     [](const QStringList& v) { return html::emailLink(v[1], html::linkText(v[1], v[0])); }}};

const InsertForm& insertForm(InsertDialog::Fragment fragment) {
    return kForms[static_cast<int>(fragment)];
}

} // namespace

const FormTable& InsertDialog::formTable(Fragment fragment) {
    return insertForm(fragment).form;
}

InsertDialog::InsertDialog(Platform& platform, Fragment fragment, QWidget* parent)
    : QDialog(parent), platform_(platform), descriptor_(insertForm(fragment)),
      form_(Form::build(this, descriptor_.form)) {
    setObjectName(QLatin1String(descriptor_.objectName));
    setWindowTitle(tr(descriptor_.title));
    for (QWidget* control : form_.tabOrder())
        if (auto* box = qobject_cast<QLineEdit*>(control))
            box->setMaxLength(descriptor_.maxLength);

    connect(form_.button("cmdOK"), &QPushButton::clicked, this, &InsertDialog::buildFragment);
    finishDialog(this, form_, descriptor_.clientWidth, descriptor_.clientHeight);
}

std::optional<QString> InsertDialog::ask() {
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return built_;
}

void InsertDialog::buildFragment() {
    // Only the empty text is missing: a value of blanks is taken as the user typed it.
    if (descriptor_.requiredBox && form_.box(descriptor_.requiredBox)->text().isEmpty()) {
        platform_.messages.show(
            this, Message::ok(tr(descriptor_.missingText), tr(descriptor_.missingTitle)));
        return;
    }
    QStringList values;
    for (QWidget* control : form_.tabOrder())
        if (auto* box = qobject_cast<QLineEdit*>(control))
            values << box->text();
    built_ = descriptor_.fragment(values);
    accept();
}

} // namespace pw
