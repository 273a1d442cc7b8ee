#include "gui/page_details/frm_html.h"

#include "core/app_texts.h"
#include "core/io/file_io.h"
#include "gui/code_window/frm_html_code.h"
#include "gui/layout/form_layout.h"
#include "gui/platform/encoding_question.h"
#include "gui/platform/interrupted_save.h"
#include "gui/platform/one_line_box.h"
#include "gui/settings/settings_dialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <limits>

namespace pw {

namespace {

constexpr int kFieldLimit = 256;
const QString kDefaultExt = QStringLiteral("txt");

// Sets a box's text; a value longer than the box's limit is cut there, but never between the
// two halves of a character outside the Basic Multilingual Plane.
void setBoxText(QLineEdit* box, const QString& value) {
    const int limit = box->maxLength();
    if (value.size() <= limit) {
        box->setText(value);
        return;
    }
    int cut = limit;
    if (cut > 0 && value.at(cut - 1).isHighSurrogate())
        --cut;
    box->setText(value.left(cut));
}

QString describeReadFailure(const QString& path, const QString& reason) {
    return QObject::tr("Could not open \u201C%1\u201D: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString describeWriteFailure(const QString& path, const QString& reason) {
    return QObject::tr("Could not save \u201C%1\u201D: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

// Discards a window that was shown for one use; it may have deleted itself on closing.
template <typename Window> void discard(const QPointer<Window>& window) {
    delete window.data();
}

} // namespace

frmHTML::frmHTML(Platform& platform, SettingsFiles settingsFiles, QWidget* parent)
    : QMainWindow(parent), dlgOpen(platform, this), platform_(platform),
      settingsFiles_(std::move(settingsFiles)) {
    buildControls();
    Form_Load();
}

frmHTML::~frmHTML() = default;

frmHTMLCode* frmHTML::codeWindow() const {
    return codeWindow_.data();
}

void frmHTML::buildControls() {
    setObjectName(QStringLiteral("frmHTML"));
    auto* client = new QWidget(this);
    setCentralWidget(client);

    const auto label = [client](QLabel*& field, const char* name, const QString& caption, int left,
                                int top, int width) {
        field = new QLabel(caption, client);
        field->setObjectName(QLatin1String(name));
        field->setFont(sansFont(12));
        placeInTwips(field, left, top, width, 375);
    };
    const auto box = [client](QLineEdit*& field, const char* name, int left, int top, int width,
                              int height, double points) {
        field = new QLineEdit(client);
        field->setObjectName(QLatin1String(name));
        field->setFont(sansFont(points));
        field->setMaxLength(kFieldLimit);
        keepPastesOnOneLine(field);
        placeInTwips(field, left, top, width, height);
    };
    const auto button = [client](QPushButton*& field, const char* name, const QString& caption,
                                 int top, int height) {
        field = new QPushButton(caption, client);
        field->setObjectName(QLatin1String(name));
        field->setFont(sansFont());
        placeInTwips(field, 10080, top, 1575, height);
    };

    // Created in tab order, so the focus chain follows the table even before setTabOrder.
    label(Label4, "Label4", tr("&Title"), 360, 720, 1215);
    box(txtTitle, "txtTitle", 1560, 705, 8175, 420, 13.5);
    label(Label3, "Label3", tr("Te&xt"), 360, 1200, 1815);
    box(txtWebText, "txtWebText", 360, 1560, 11295, 420, 12);
    label(Label8, "Label8", tr("Picture &Link"), 360, 2520, 1695);
    box(txtPicLink, "txtPicLink", 2160, 2520, 9495, 375, 0);
    label(Label6, "Label6", tr("&Picture (URL)"), 360, 2880, 1695);
    box(txtPicURL, "txtPicURL", 2160, 2880, 9495, 375, 0);
    label(Label5, "Label5", tr("&Description"), 360, 3720, 1695);
    box(txtURLDescription, "txtURLDescription", 2160, 3720, 9495, 375, 0);
    label(Label1, "Label1", tr("&Website URL"), 360, 4080, 1695);
    box(txtURL, "txtURL", 2160, 4080, 9495, 375, 0);
    label(Label7, "Label7", tr("D&escription"), 360, 4920, 1695);
    box(txtEmailDescription, "txtEmailDescription", 2160, 4920, 9495, 375, 0);
    label(Label2, "Label2", tr("E&Mail Address"), 360, 5280, 1695);
    box(txtEMail, "txtEMail", 2160, 5280, 9495, 375, 0);
    button(cmdHTML, "cmdHTML", tr("&Create HTML ..."), 240, 615);
    button(cmdSettings, "cmdSettings", tr("&Settings ..."), 960, 495);
    label(Label9, "Label9", tr("Picture Hyperlink"), 2160, 2160, 1815);
    label(Label10, "Label10", tr("Hyperlink"), 2160, 3360, 1815);
    label(Label11, "Label11", tr("Email Link"), 2160, 4560, 1815);

    // The page text is a whole line of prose: it has no limit (QLineEdit's default is 32767).
    txtWebText->setMaxLength(std::numeric_limits<int>::max());

    Label4->setBuddy(txtTitle);
    Label3->setBuddy(txtWebText);
    Label8->setBuddy(txtPicLink);
    Label6->setBuddy(txtPicURL);
    Label5->setBuddy(txtURLDescription);
    Label1->setBuddy(txtURL);
    Label7->setBuddy(txtEmailDescription);
    Label2->setBuddy(txtEMail);

    fitCaptions(client);

    chainTabOrder({txtTitle, txtWebText, txtPicLink, txtPicURL, txtURLDescription, txtURL,
                   txtEmailDescription, txtEMail, cmdHTML, cmdSettings});

    connect(txtTitle, &QLineEdit::textChanged, this, &frmHTML::txtTitle_Change);
    connect(txtWebText, &QLineEdit::textChanged, this, &frmHTML::txtWebText_Change);
    connect(txtPicLink, &QLineEdit::textChanged, this, &frmHTML::txtPicLink_Change);
    connect(txtPicURL, &QLineEdit::textChanged, this, &frmHTML::txtPicURL_Change);
    connect(txtURLDescription, &QLineEdit::textChanged, this, &frmHTML::txtURLDescription_Change);
    connect(txtURL, &QLineEdit::textChanged, this, &frmHTML::txtURL_Change);
    connect(txtEmailDescription, &QLineEdit::textChanged, this,
            &frmHTML::txtEmailDescription_Change);
    connect(txtEMail, &QLineEdit::textChanged, this, &frmHTML::txtEMail_Change);
    connect(cmdHTML, &QPushButton::clicked, this, &frmHTML::cmdHTML_Click);
    connect(cmdSettings, &QPushButton::clicked, this, &frmHTML::cmdSettings_Click);

    mnuFileText = menuBar()->addMenu(tr("&File"));
    mnuFileText->setObjectName(QStringLiteral("mnuFileText"));
    const QStringList captions = {tr("&New"),         tr("&Open ..."),  tr("&Save"),
                                  tr("Save &As ..."), tr("&Print ..."), tr("Exit")};
    for (int index = 0; index < captions.size(); ++index) {
        QAction* item = mnuFileText->addAction(captions[index]);
        item->setObjectName(QStringLiteral("mnuTextFileItem%1").arg(index));
        connect(item, &QAction::triggered, this, [this, index] { mnuTextFileItem_Click(index); });
        mnuTextFileItem.append(item);
    }

    resize(twipsToPixelsX(this, 12060),
           twipsToPixelsY(this, 5910) + menuBar()->sizeHint().height());
}

QList<QLineEdit*> frmHTML::boxesInFileOrder() const {
    return {txtTitle,          txtWebText, txtPicLink,          txtPicURL,
            txtURLDescription, txtURL,     txtEmailDescription, txtEMail};
}

PageDetails frmHTML::fields() const {
    PageDetails values;
    const QList<QLineEdit*> boxes = boxesInFileOrder();
    for (int i = 0; i < kPageDetailsLineCount; ++i)
        values[i] = boxes[i]->text();
    return values;
}

PageDetails frmHTML::pageDetails() const {
    PageDetails details;
    details.title = txtTitle->text();
    details.webText = txtWebText->text();
    details.picLink = txtPicLink->text();
    details.picURL = txtPicURL->text();
    details.urlDescription = txtURLDescription->text();
    details.url = txtURL->text();
    details.emailDescription = txtEmailDescription->text();
    details.email = txtEMail->text();
    return details;
}

void frmHTML::setFields(const PageDetails& values) {
    const QList<QLineEdit*> boxes = boxesInFileOrder();
    for (int i = 0; i < kPageDetailsLineCount; ++i)
        setBoxText(boxes[i], values[i]);
}

void frmHTML::applySettings(const SettingsRecord& record) {
    setBoxText(txtTitle, record.title);
    setBoxText(txtPicLink, record.picLink);
    setBoxText(txtPicURL, record.picURL);
    setBoxText(txtURLDescription, record.urlDescription);
    setBoxText(txtURL, record.url);
    setBoxText(txtEmailDescription, record.emailDescription);
    setBoxText(txtEMail, record.email);
}

void frmHTML::Form_Load() {
    const Result<SettingsRecord> read = ReadSettings(settingsFiles_);
    settings_ = read ? *read : SettingsRecord();
    applySettings(settings_);
    modified_ = false;
    setWindowTitle(untitledWindowTitle());
    txtTitle->setFocus();
    // The window starts all the same, with empty defaults; the user learns why.
    if (!read.ok())
        platform_.messages.show(
            this, Message::ok(fileErrorText(), fileErrorTitle(), MsgIcon::None, read.errorText()));
}

void frmHTML::txtTitle_Change() {
    modified_ = true;
}
void frmHTML::txtWebText_Change() {
    modified_ = true;
}
void frmHTML::txtPicLink_Change() {
    modified_ = true;
}
void frmHTML::txtPicURL_Change() {
    modified_ = true;
}
void frmHTML::txtURLDescription_Change() {
    modified_ = true;
}
void frmHTML::txtURL_Change() {
    modified_ = true;
}
void frmHTML::txtEmailDescription_Change() {
    modified_ = true;
}
void frmHTML::txtEMail_Change() {
    modified_ = true;
}

void frmHTML::cmdHTML_Click() {
    // A fresh code window every time: closing it throws its text, name and title away.
    codeWindow_ = new frmHTMLCode(platform_, this);
    codeWindow_->setText(html::generatePage(pageDetails()));
    modified_ = false;
    codeWindow_->showModal();
    discard(codeWindow_);
    // The code window closes right after its closing prompt. Two windows vanishing at once
    // leave the window manager with no window to activate (seen under openbox), so the user's
    // next keys would go nowhere: take the activation back explicitly.
    activateWindow();
}

void frmHTML::cmdSettings_Click() {
    const QPointer<SettingsDialog> dialog = new SettingsDialog(platform_, settingsFiles_, this);
    if (const std::optional<SettingsRecord> stored = dialog->edit())
        applySettings(*stored);
    discard(dialog);
}

// ---------------------------------------------------------------------------------------------
// File menu

void frmHTML::mnuTextFileItem_Click(int index) {
    switch (index) {
    case 0:
        runReported([this] { return newCommand(); });
        break;
    case 1:
        runReported([this] { return openCommand(); });
        break;
    case 2:
        runReported([this] { return saveCommand(); });
        break;
    case 3:
        runReported([this] { return saveAsCommand(); });
        break;
    case 4:
        runReported([this] { return printCommand(); });
        break;
    case 5:
        runReported([this] { return FinishExit(); });
        break;
    default:
        break;
    }
}

bool frmHTML::runReported(const std::function<bool()>& command) {
    failure_.reset();
    const bool completed = command();
    // Every wait cursor lives inside the command, so the pointer is back to normal here.
    if (failure_) {
        const QString reason = *std::exchange(failure_, std::nullopt);
        platform_.messages.show(
            this, Message::ok(fileErrorText(), fileErrorTitle(), MsgIcon::None, reason));
    }
    return completed;
}

bool frmHTML::fail(const QString& reason) {
    if (!failure_)
        failure_ = reason;
    return false;
}

bool frmHTML::newCommand() {
    // On a modified page the question decides everything; New itself does no more.
    if (modified_)
        return SaveFirst();
    dlgOpen.FileName.clear();
    return NewFile();
}

bool frmHTML::openCommand() {
    // A page the user chose to keep (Cancel), or could not save, is not replaced.
    if (!SaveFirst())
        return false;
    const QString previousName = dlgOpen.FileName;
    const bool chosen = dlgOpen.ShowOpen();
    dlgOpen.DefaultExt = kDefaultExt;
    if (!chosen)
        return false;
    const QString name = dlgOpen.FileName;
    if (!isExistingFile(name))
        return true;
    if (const InterruptedSaveOutcome copy = offerInterruptedSave(platform_, this, name);
        !copy.mayOpen()) {
        dlgOpen.FileName = previousName;
        return copy.what == InterruptedSave::Failed ? fail(copy.error) : false;
    }

    WaitCursor wait(platform_.desktop);
    const Result<QByteArray> file = readFileSafely(name);
    if (!file) {
        dlgOpen.FileName = previousName;
        return fail(file.errorText());
    }
    // All eight lines are checked before any box changes, so a file that is not a page
    // details file leaves the page, its name and its title as they were.
    const Result<PageDetailsFile> page = decodePageDetails(*file);
    if (!page) {
        dlgOpen.FileName = previousName;
        return fail(describeReadFailure(name, page.failure().reason));
    }
    setWindowTitle(windowTitleFor(name));
    setFields(page->fields);
    fileExtra_ = page->extra;
    modified_ = true;
    return true;
}

bool frmHTML::saveCommand() {
    const Named before = named();
    // A name typed into the open dialog that names no file yet: ask where the page goes.
    if (fileIsMissing(dlgOpen.FileName) && modified_) {
        dlgOpen.DefaultExt = kDefaultExt;
        if (!dlgOpen.ShowSave())
            return false;
    }
    return savePage(before);
}

bool frmHTML::saveAsCommand() {
    const Named before = named();
    dlgOpen.DefaultExt = kDefaultExt;
    if (!dlgOpen.ShowSave())
        return false;
    if (dlgOpen.FileName.isEmpty())
        return false;
    return savePage(before);
}

bool frmHTML::printCommand() {
    if (!dlgOpen.ShowPrinter())
        return false;
    platform_.printer.setFontSize(10);
    const PageDetails page = fields();
    for (int line = 0; line < PageDetails::kFieldCount; ++line)
        platform_.printer.print(page[line]);
    QString error;
    if (!platform_.printer.endDoc(&error))
        return fail(error);
    return true;
}

frmHTML::Named frmHTML::named() const {
    return {dlgOpen.FileName, windowTitle()};
}

bool frmHTML::savePage(const Named& before) {
    if (!PrepareFile() || !SaveFile()) {
        // The window keeps naming the file it really holds, not one that was never written.
        dlgOpen.FileName = before.fileName;
        setWindowTitle(before.title);
        return false;
    }
    modified_ = false;
    return true;
}

bool frmHTML::PrepareFile() {
    // The old file is not deleted here: the safe write replaces it only once the new one is
    // complete, so a failed save leaves it intact.
    if (dlgOpen.FileName.trimmed().isEmpty()) {
        if (!dlgOpen.ShowSave())
            return false;
        setWindowTitle(windowTitleFor(dlgOpen.FileName));
    }
    return true;
}

bool frmHTML::SaveFile() {
    const QString name = dlgOpen.FileName;
    WaitCursor wait(platform_.desktop);
    setWindowTitle(windowTitleFor(name));
    PageDetailsExtra extra = fileExtra_;
    if (!fitsEncoding(fields(), extra.format)) {
        wait.restore();
        const std::optional<TextFormat> utf8 =
            askToSaveAsUtf8(platform_, this, extra.format, false);
        if (!utf8)
            return false;
        extra.format = *utf8;
    }
    const Result<QByteArray> bytes = encodePageDetails(fields(), extra);
    if (!bytes)
        return fail(describeWriteFailure(name, bytes.failure().reason));
    const Result<void> written = writeFileSafely(name, *bytes);
    if (!written)
        return fail(written.errorText());
    wait.restore();
    // The file is now stored this way: later saves keep it.
    fileExtra_ = std::move(extra);
    platform_.messages.show(this,
                            Message::ok(tr("Saved As HTML Text to ") + name, tr("Saved As Text")));
    return true;
}

bool frmHTML::NewFile() {
    for (QLineEdit* box : boxesInFileOrder())
        box->clear();
    const Result<SettingsRecord> read = ReadSettings(settingsFiles_);
    settings_ = read ? *read : SettingsRecord();
    applySettings(settings_);
    fileExtra_ = PageDetailsExtra();
    // Unreadable defaults still leave a new, empty page, and the File menu reports why.
    setWindowTitle(untitledWindowTitle());
    modified_ = false;
    if (!read.ok())
        return fail(read.errorText());
    return true;
}

bool frmHTML::SaveFirst() {
    if (!modified_)
        return true;
    switch (platform_.messages.show(this, Message::yesNoCancel(tr("Save the file?"), tr("Save")))) {
    case MsgAnswer::Yes:
        return savePage(named());
    case MsgAnswer::No:
        NewFile();
        // The reset page is a new, untitled page: a later Save must not overwrite the file
        // the user just chose not to save to.
        dlgOpen.FileName.clear();
        modified_ = false;
        return true;
    default:
        return false;
    }
}

bool frmHTML::FinishExit() {
    switch (platform_.messages.show(
        this, Message::yesNoCancel(tr("Save file before exiting?"), tr("Save File?")))) {
    case MsgAnswer::Yes: {
        const Named before = named();
        if (fileIsMissing(dlgOpen.FileName) && modified_) {
            const bool chosen = dlgOpen.ShowSave();
            dlgOpen.DefaultExt = kDefaultExt;
            if (!chosen)
                return false;
        }
        // Only a page that is safely on disk may end the program.
        if (!savePage(before))
            return false;
        endProgram();
        return true;
    }
    case MsgAnswer::No:
        endProgram();
        return true;
    default:
        return false;
    }
}

void frmHTML::endProgram() {
    programEnding_ = true;
    platform_.desktop.endProgram();
}

void frmHTML::closeEvent(QCloseEvent* event) {
    // Once the program is ending every window closes without asking again.
    if (programEnding_ || runReported([this] { return FinishExit(); }))
        event->accept();
    else
        event->ignore();
}

} // namespace pw
