// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/page_details/page_details_window.h"

#include "gui/layout/form_layout.h"
#include "gui/platform/one_line_box.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <limits>

namespace pw {

namespace {

// A box holds as much as a page details line may; the settings record's fields are as long.
constexpr int kFieldLimit = 256;

constexpr int kLabelHeight = 375;

} // namespace

const FormTable& PageDetailsWindow::formTable() {
    using K = ControlKind;
    static const FormTable table{
        "pw::PageDetailsWindow",
        {
            {K::Label, "Label4", QT_TR_NOOP("&Title"), 360, 720, 1215, kLabelHeight, 12},
            {K::Box, "txtTitle", QT_TR_NOOP("Title"), 1560, 705, 8175, 420, 13.5},
            {K::Label, "Label3", QT_TR_NOOP("Te&xt"), 360, 1200, 1815, kLabelHeight, 12},
            {K::Box, "txtWebText", QT_TR_NOOP("Page text"), 360, 1560, 11295, 420, 12},
            {K::Label, "Label8", QT_TR_NOOP("Picture &Link"), 360, 2520, 1695, kLabelHeight, 12},
            {K::Box, "txtPicLink", QT_TR_NOOP("Picture link"), 2160, 2520, 9495, 375, 0},
            {K::Label, "Label6", QT_TR_NOOP("&Picture (URL)"), 360, 2880, 1695, kLabelHeight, 12},
            {K::Box, "txtPicURL", QT_TR_NOOP("Picture address"), 2160, 2880, 9495, 375, 0},
            {K::Label, "Label5", QT_TR_NOOP("&Description"), 360, 3720, 1695, kLabelHeight, 12},
            {K::Box, "txtURLDescription", QT_TR_NOOP("Hyperlink description"), 2160, 3720, 9495,
             375, 0},
            {K::Label, "Label1", QT_TR_NOOP("&Website URL"), 360, 4080, 1695, kLabelHeight, 12},
            {K::Box, "txtURL", QT_TR_NOOP("Website address"), 2160, 4080, 9495, 375, 0},
            {K::Label, "Label7", QT_TR_NOOP("D&escription"), 360, 4920, 1695, kLabelHeight, 12},
            {K::Box, "txtEmailDescription", QT_TR_NOOP("E-mail link description"), 2160, 4920, 9495,
             375, 0},
            {K::Label, "Label2", QT_TR_NOOP("E&Mail Address"), 360, 5280, 1695, kLabelHeight, 12},
            {K::Box, "txtEMail", QT_TR_NOOP("E-mail address"), 2160, 5280, 9495, 375, 0},
            {K::Button, "cmdHTML", QT_TR_NOOP("&Create HTML ..."), 10080, 240, 1575, 615, 0},
            {K::Button, "cmdSettings", QT_TR_NOOP("&Settings ..."), 10080, 960, 1575, 495, 0},
            {K::Label, "Label9", QT_TR_NOOP("Picture Hyperlink"), 2160, 2160, 1815, kLabelHeight,
             12},
            {K::Label, "Label10", QT_TR_NOOP("Hyperlink"), 2160, 3360, 1815, kLabelHeight, 12},
            {K::Label, "Label11", QT_TR_NOOP("Email Link"), 2160, 4560, 1815, kLabelHeight, 12},
        }};
    return table;
}

void PageDetailsWindow::buildForm() {
    setObjectName(QStringLiteral("frmHTML"));
    auto* client = new QWidget(this);
    setCentralWidget(client);
    const Form form = Form::build(client, formTable());

    for (const char* name : {"txtTitle", "txtWebText", "txtPicLink", "txtPicURL",
                             "txtURLDescription", "txtURL", "txtEmailDescription", "txtEMail"}) {
        QLineEdit* box = form.box(name);
        box->setMaxLength(kFieldLimit);
        keepPastesOnOneLine(box);
        connect(box, &QLineEdit::textChanged, this, &PageDetailsWindow::markModified);
        boxes_.append(box);
    }
    // The page text is a whole line of prose: it has no limit (QLineEdit's default is 32767).
    form.box("txtWebText")->setMaxLength(std::numeric_limits<int>::max());

    connect(form.button("cmdHTML"), &QPushButton::clicked, this, &PageDetailsWindow::createHtml);
    connect(form.button("cmdSettings"), &QPushButton::clicked, this,
            &PageDetailsWindow::editSettings);

    buildFileMenu();
    // The window may grow, never shrink so far that a control is hidden.
    const QSize clientSize = form.clientSize(this, 12060, 5910);
    client->setMinimumSize(clientSize);
    resize(clientSize.width(), clientSize.height() + menuBar()->sizeHint().height());
}

void PageDetailsWindow::buildFileMenu() {
    QMenu* menu = menuBar()->addMenu(tr("&File"));
    menu->setObjectName(QStringLiteral("mnuFileText"));
    const struct {
        QString caption;
        void (PageDetailsWindow::*slot)();
    } commands[] = {
        {tr("&New"), &PageDetailsWindow::newFile},
        {tr("&Open ..."), &PageDetailsWindow::openFile},
        {tr("&Save"), &PageDetailsWindow::saveFile},
        {tr("Save &As ..."), &PageDetailsWindow::saveFileAs},
        {tr("&Print ..."), &PageDetailsWindow::printPage},
        {tr("Exit"), &PageDetailsWindow::exitProgram},
    };
    int number = 0;
    for (const auto& command : commands) {
        QAction* action = menu->addAction(command.caption);
        // The object names number the items as they always have; tests find them so.
        action->setObjectName(QStringLiteral("mnuTextFileItem%1").arg(number++));
        connect(action, &QAction::triggered, this, command.slot);
    }
}

} // namespace pw
