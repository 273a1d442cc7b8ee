/*
 * Builds the four insert dialogs by hand and inserts the HTML fragment each one makes. Each
 * subclass constructor calls setUpWindow, adds its labels and boxes (for the link dialogs through
 * addLinkLayout), and ends with addButtons. The order of the addBox calls is the tab order. On OK
 * the subclass's cmdOK_Click checks its required box with requirePresent, then insertAndClose
 * passes the fragment to the InsertTarget and accepts. Cancel, and closing by the frame, reject
 * without touching the target.
 */
#include "gui/dialogs/insert_dialogs.h"

#include "core/html/fragments.h"
#include "gui/layout/form_layout.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>
#include <tuple>

namespace pw {

namespace {

// Button size in twips, shared by OK and Cancel in all four dialogs.
constexpr int buttonWidth = 1455;
constexpr int buttonHeight = 615;

} // namespace

InsertDialog::InsertDialog(Platform& platform, InsertTarget& target, QWidget* parent)
    : QDialog(parent), platform_(platform), target_(target) {}

// Call this first. The fixed size is taken from the window's size right after its client area is
// set in twips.
void InsertDialog::setUpWindow(const QString& caption, int clientWidth, int clientHeight) {
    setWindowTitle(caption);
    setFont(sansFont());
    resizeClientInTwips(this, clientWidth, clientHeight);
    // The controls stand at fixed places; a larger window would only show empty space.
    setFixedSize(size());
}

QLabel* InsertDialog::addLabel(const QString& name, const QString& caption, int left, int top,
                               int width, int height) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(name);
    label->setFont(sansFont(12));
    placeInTwips(label, left, top, width, height);
    return label;
}

// Each box goes to the end of tabOrder_, so the order of the addBox calls decides the tab order
// and which box gets the first focus.
QLineEdit* InsertDialog::addBox(QLabel* label, const QString& name, int left, int top, int width,
                                int height, int maxLength) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    placeInTwips(box, left, top, width, height);
    label->setBuddy(box);
    tabOrder_.append(box);
    return box;
}

// Must follow every addBox. The buttons close tabOrder_, the chain is set from it, and the focus
// goes to its first entry. In the link dialogs that entry is the optional box, not the required
// one.
void InsertDialog::addButtons(int left, int okTop, int cancelTop) {
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    placeInTwips(cmdOK, left, okTop, buttonWidth, buttonHeight);
    // Calls the subclass's cmdOK_Click. Nothing is inserted until that override calls
    // insertAndClose.
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    placeInTwips(cmdCancel, left, cancelTop, buttonWidth, buttonHeight);
    connect(cmdCancel, &QPushButton::clicked, this, &InsertDialog::cmdCancel_Click);

    tabOrder_ << cmdOK << cmdCancel;
    chainTabOrder(tabOrder_);
    tabOrder_.first()->setFocus();

    fitCaptions(this);
}

// The columns leave gaps. Labels run from 120 to 1815 twips, boxes from 1920 to 11415, and the
// buttons start at 11760. The heading sits above the boxes at 1920. Cancel's top of 1200 lines it
// up with the required row.
std::pair<QLineEdit*, QLineEdit*> InsertDialog::addLinkLayout(const LinkLayout& layout) {
    const int labelLeft = 120, boxLeft = 1920, labelWidth = 1695, boxWidth = 9495, height = 375;
    const int optionalTop = 600, requiredTop = 1200;
    addLabel(QLatin1String(layout.heading), QLatin1String(layout.headingCaption), boxLeft, 240,
             1815, height);
    QLabel* optionalLabel =
        addLabel(QLatin1String(layout.optionalLabel), QLatin1String(layout.optionalCaption),
                 labelLeft, optionalTop, labelWidth, height);
    QLineEdit* optional = addBox(optionalLabel, QLatin1String(layout.optionalBox), boxLeft,
                                 optionalTop, boxWidth, height, linkBoxMaxLength);
    QLabel* requiredLabel =
        addLabel(QLatin1String(layout.requiredLabel), QLatin1String(layout.requiredCaption),
                 labelLeft, requiredTop, labelWidth, height);
    QLineEdit* required = addBox(requiredLabel, QLatin1String(layout.requiredBox), boxLeft,
                                 requiredTop, boxWidth, height, linkBoxMaxLength);
    addButtons(11760, 360, 1200);
    return {optional, required};
}

void InsertDialog::cmdCancel_Click() {
    reject();
}

// Escape is accepted and dropped here, so QDialog never turns it into reject.
void InsertDialog::keyPressEvent(QKeyEvent* event) {
    // No button is bound to Escape: the dialog closes only by its buttons or its frame.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool InsertDialog::requirePresent(const QLineEdit* box, const QString& text, const QString& title) {
    // Only the empty text is missing: a value of blanks is taken as the user typed it.
    if (!box->text().isEmpty())
        return true;
    // After the message the dialog stays open. The caller returns before insertAndClose, so the
    // target is untouched and the boxes keep their text.
    platform_.messages.show(this, Message::ok(text, title));
    return false;
}

// The target gets the fragment before accept, so the fragment is in place by the time exec returns
// Accepted.
void InsertDialog::insertAndClose(const QString& fragment) {
    target_.replaceSelection(fragment);
    accept();
}

frmText::frmText(Platform& p, InsertTarget& t, QWidget* parent) : InsertDialog(p, t, parent) {
    setObjectName(QStringLiteral("frmText"));
    setUpWindow(QStringLiteral("Insert Text"), 13320, 1905);
    QLabel* label =
        addLabel(QStringLiteral("Label3"), QStringLiteral("Te&xt"), 120, 240, 1815, 375);
    // The paragraph may be as long as the user likes; QLineEdit would stop at 32767 characters.
    txtWebText = addBox(label, QStringLiteral("txtWebText"), 120, 600, 11295, 420,
                        std::numeric_limits<int>::max());
    txtWebText->setFont(sansFont(12));
    addButtons(11640, 240, 1080);
}

// frmText has no required box. An empty text still becomes a paragraph and is inserted.
void frmText::cmdOK_Click() {
    insertAndClose(html::textParagraph(txtWebText->text()));
}

frmHyperlink::frmHyperlink(Platform& p, InsertTarget& t, QWidget* parent)
    : InsertDialog(p, t, parent) {
    setObjectName(QStringLiteral("frmHyperlink"));
    setUpWindow(QStringLiteral("Insert Hyperlink"), 13425, 2040);
    // The pair's first member is the optional box (the description) and its second is the required
    // box (the URL).
    std::tie(txtURLDescription, txtURL) =
        addLinkLayout({"Label10", "Hyperlink", "Label5", "&Description", "txtURLDescription",
                       "Label1", "&Website URL", "txtURL"});
}

void frmHyperlink::cmdOK_Click() {
    if (!requirePresent(txtURL, QStringLiteral("Must enter a Hyperlink."),
                        QStringLiteral("Hyperlink")))
        return;
    const QString url = txtURL->text();
    // The URL is read once and used both as the link's address and in building its text with the
    // description.
    insertAndClose(html::hyperlink(url, html::linkText(url, txtURLDescription->text())));
}

frmPicturelink::frmPicturelink(Platform& p, InsertTarget& t, QWidget* parent)
    : InsertDialog(p, t, parent) {
    setObjectName(QStringLiteral("frmPicturelink"));
    setUpWindow(QStringLiteral("Insert Picture Link"), 13440, 2040);
    std::tie(txtPicLink, txtPicURL) =
        addLinkLayout({"Label9", "Picture Hyperlink", "Label8", "Picture &Link", "txtPicLink",
                       "Label6", "&Picture (URL)", "txtPicURL"});
}

void frmPicturelink::cmdOK_Click() {
    if (!requirePresent(txtPicURL, QStringLiteral("Must enter a Picture URL."),
                        QStringLiteral("Picture URL")))
        return;
    // The optional link is passed first and the required picture URL second. This is the reverse
    // of the box order used by the hyperlink and e-mail calls.
    insertAndClose(html::pictureOrPictureLink(txtPicLink->text(), txtPicURL->text()));
}

frmEMaillink::frmEMaillink(Platform& p, InsertTarget& t, QWidget* parent)
    : InsertDialog(p, t, parent) {
    setObjectName(QStringLiteral("frmEMaillink"));
    setUpWindow(QStringLiteral("Insert Email Link"), 13410, 2070);
    std::tie(txtEmailDescription, txtEMail) =
        addLinkLayout({"Label11", "Email Link", "Label7", "D&escription", "txtEmailDescription",
                       "Label2", "E&Mail Address", "txtEMail"});
}

void frmEMaillink::cmdOK_Click() {
    if (!requirePresent(txtEMail, QStringLiteral("Must enter a email address."),
                        QStringLiteral("Email Address")))
        return;
    const QString address = txtEMail->text();
    // As with the hyperlink, the address serves both as the target and in the link text built with
    // the description.
    insertAndClose(html::emailLink(address, html::linkText(address, txtEmailDescription->text())));
}

} // namespace pw
