#include "gui/code_window/frm_html_code.h"

#include "core/app_texts.h"
#include "core/html/fragments.h"
#include "core/io/file_io.h"
#include "core/text/editor_text.h"
#include "core/text/text_encoding.h"
#include "gui/dialogs/insert_dialog.h"
#include "gui/layout/form_layout.h"
#include "gui/platform/encoding_question.h"
#include "gui/platform/interrupted_save.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <utility>

namespace pw {

namespace {

const QString kHtmlExt = QStringLiteral("html");
const QString kSaveFileTitle = QStringLiteral("Save File?");

enum FileItem { NewItem, OpenItem, SaveItem, SaveAsItem, PrintItem, CloseItem };
enum EditItem { CutItem, CopyItem, PasteItem };
enum InsertItem { TextItem, HyperlinkItem, PictureLinkItem, EmailLinkItem, BreakItem };

// Whether the editor holds text already, read the way the editor reads it: every CR LF, lone
// CR and lone LF is one line break. Compared in place, so opening a large file makes no
// converted copy of it; only a text of the editor's length needs the editor's text at all.
bool holdsText(const QTextDocument& document, QStringView text) {
    qsizetype crlf = 0;
    for (qsizetype at = text.indexOf(u'\r'); at >= 0; at = text.indexOf(u'\r', at + 1))
        crlf += at + 1 < text.size() && text.at(at + 1) == u'\n';
    // The document counts the separator after its last block too.
    if (text.size() - crlf != qsizetype(document.characterCount()) - 1)
        return false;
    const QString raw = document.toRawText();
    qsizetype j = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++j) {
        QChar c = text.at(i);
        if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            c = QChar::ParagraphSeparator;
        } else if (c == u'\n') {
            c = QChar::ParagraphSeparator;
        }
        if (raw.at(j) != c)
            return false;
    }
    return true;
}

// An insert dialog is built for one use, modal over the window, and puts its fragment in place
// of the window's selection.
void runInsertDialog(Platform& platform, frmHTMLCode& window, InsertDialog::Fragment fragment) {
    InsertDialog dialog(platform, fragment, &window);
    if (const std::optional<QString> built = dialog.ask())
        window.replaceSelection(*built);
}

} // namespace

frmHTMLCode::frmHTMLCode(Platform& platform, QWidget* parent)
    : QDialog(parent), dlgOpen(platform, this), platform_(platform) {
    setObjectName(QStringLiteral("frmHTMLCode"));
    // A window for editing whole pages: it may be maximised and minimised like any editor.
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The resize rule decides what happens to a small window, not the layout's minimum size.
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    layout->setMenuBar(menuBar);

    clientArea_ = new QWidget(this);
    clientArea_->setObjectName(QStringLiteral("clientArea"));
    layout->addWidget(clientArea_);

    txtHTML = new QPlainTextEdit(clientArea_);
    txtHTML->setObjectName(QStringLiteral("txtHTML"));
    txtHTML->setFont(sansFont(9.75));
    // Generated pages indent with one TAB; four blanks' width keeps them readable.
    txtHTML->setTabStopDistance(QFontMetricsF(txtHTML->font()).horizontalAdvance(QLatin1Char(' ')) *
                                4);
    txtHTML->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtHTML->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtHTML->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtHTML->installEventFilter(this);
    placeInTwips(txtHTML, 120, 120, 14415, 6495);
    connect(txtHTML, &QPlainTextEdit::textChanged, this, &frmHTMLCode::txtHTML_Change);

    buildMenus();
    // The editor's own context menu would reach the system clipboard directly.
    txtHTML->setContextMenuPolicy(Qt::ActionsContextMenu);
    txtHTML->addActions(mnuEditItem);

    resize(twipsToPixelsX(this, 14640), twipsToPixelsY(this, 6705) + menuBar->sizeHint().height());
    setWindowTitle(untitledWindowTitle());
    txtHTML->setFocus();
    Form_Load();
}

frmHTMLCode::~frmHTMLCode() = default;

void frmHTMLCode::addItem(QMenu* menu, QList<QAction*>& items, const QString& arrayName,
                          const QString& caption, const QKeySequence& shortcut,
                          void (frmHTMLCode::*handler)(int)) {
    const int index = int(items.size());
    QAction* action = menu->addAction(caption);
    action->setObjectName(arrayName + QString::number(index));
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [this, handler, index] { (this->*handler)(index); });
    items.append(action);
}

void frmHTMLCode::buildMenus() {
    mnuHTMLFile = menuBar->addMenu(QStringLiteral("&File HTML"));
    mnuHTMLFile->setObjectName(QStringLiteral("mnuHTMLFile"));
    const auto fileItem = [this](const QString& caption, const QKeySequence& shortcut) {
        addItem(mnuHTMLFile, mnuHTMLFileItem, QStringLiteral("mnuHTMLFileItem"), caption, shortcut,
                &frmHTMLCode::mnuHTMLFileItem_Click);
    };
    fileItem(QStringLiteral("&New HTML"), QKeySequence(Qt::CTRL | Qt::Key_N));
    fileItem(QStringLiteral("&Open HTML ..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    fileItem(QStringLiteral("&Save HTML"), QKeySequence());
    fileItem(QStringLiteral("Save &As HTML ..."), QKeySequence(Qt::CTRL | Qt::Key_S));
    fileItem(QStringLiteral("&Print HTML ..."), QKeySequence(Qt::CTRL | Qt::Key_P));
    fileItem(QStringLiteral("Close"), QKeySequence());

    mnuEdit = menuBar->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    const auto editItem = [this](const QString& caption, const QKeySequence& shortcut) {
        addItem(mnuEdit, mnuEditItem, QStringLiteral("mnuEditItem"), caption, shortcut,
                &frmHTMLCode::mnuEditItem_Click);
    };
    editItem(QStringLiteral("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X));
    editItem(QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    editItem(QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));

    mnuCode = menuBar->addMenu(QStringLiteral("Insert HTML"));
    mnuCode->setObjectName(QStringLiteral("mnuCode"));
    const auto insertItem = [this](const QString& caption) {
        addItem(mnuCode, mnuInsertItem, QStringLiteral("mnuInsertItem"), caption, QKeySequence(),
                &frmHTMLCode::mnuInsertItem_Click);
    };
    insertItem(QStringLiteral("Insert &Text ..."));
    insertItem(QStringLiteral("Insert &HyperLink ..."));
    insertItem(QStringLiteral("Insert &PictureLink ..."));
    insertItem(QStringLiteral("Insert &EmailLink ..."));
    insertItem(QStringLiteral("Insert &Break"));
}

// ---------------------------------------------------------------------------------------------
// Text

QString frmHTMLCode::text() const {
    return withLineEnds(txtHTML->document()->toRawText(), QLatin1String("\r\n"));
}

void frmHTMLCode::setText(const QString& text) {
    // Setting the text it already holds is no change: Modified stays as it is.
    if (holdsText(*txtHTML->document(), text))
        return;
    txtHTML->setPlainText(text);
}

QString frmHTMLCode::selectedText() const {
    return withLineEnds(txtHTML->textCursor().selectedText(), QLatin1String("\r\n"));
}

void frmHTMLCode::replaceSelection(const QString& text) {
    // The cursor edits the document in place, whatever its size, and reads CR LF, CR and LF
    // as line breaks.
    QTextCursor cursor = txtHTML->textCursor();
    cursor.insertText(text);
    txtHTML->setTextCursor(cursor);
}

void frmHTMLCode::showModal() {
    exec();
}

// ---------------------------------------------------------------------------------------------
// Window handlers

void frmHTMLCode::Form_Load() {
    setText(QString());
    modified_ = false;
}

std::optional<QSize> frmHTMLCode::textBoxSizeFor(QSize outerTwips) {
    if (outerTwips.width() < 5000 || outerTwips.height() < 3000)
        return std::nullopt;
    return QSize(outerTwips.width() - 800, outerTwips.height() - 1500);
}

void frmHTMLCode::Form_Resize() {
    if (isMinimized())
        return;
    const QSize outer = frameGeometry().size();
    const auto box = textBoxSizeFor(
        QSize(pixelsToTwipsX(this, outer.width()), pixelsToTwipsY(this, outer.height())));
    if (!box)
        return;
    txtHTML->resize(twipsToPixelsX(this, box->width()), twipsToPixelsY(this, box->height()));
}

void frmHTMLCode::Form_Unload() {
    setText(QString());
    format_ = TextFormat();
    modified_ = false;
    // A window shown again starts as a freshly loaded one would.
    dlgOpen.FileName.clear();
    dlgOpen.DefaultExt.clear();
    setWindowTitle(untitledWindowTitle());
}

void frmHTMLCode::txtHTML_Change() {
    modified_ = true;
}

void frmHTMLCode::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmHTMLCode::closeEvent(QCloseEvent* event) {
    if (!closeConfirmed_) {
        inCloseHandling_ = true;
        const bool mayClose = Finish();
        inCloseHandling_ = false;
        if (!mayClose) {
            event->ignore();
            return;
        }
    }
    closeConfirmed_ = false;
    Form_Unload();
    // The base class ends exec() and hides the window; its own closeEvent would call reject()
    // and so come back here.
    QDialog::done(QDialog::Rejected);
    event->accept();
}

void frmHTMLCode::done(int) {
    close();
}

void frmHTMLCode::reject() {
    close();
}

void frmHTMLCode::keyPressEvent(QKeyEvent* event) {
    // Escape closes nothing here; the window closes through Close or its frame only.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmHTMLCode::eventFilter(QObject* watched, QEvent* event) {
    // The editor would handle the clipboard keys itself, past the Edit menu. Its shortcut
    // override is refused, so Ctrl+X, Ctrl+C and Ctrl+V reach the menu's actions; the other
    // bindings of the platform (Shift+Del, Ctrl+Ins, Shift+Ins) run the same commands.
    if (watched == txtHTML &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        int item = -1;
        if (key->matches(QKeySequence::Cut))
            item = CutItem;
        else if (key->matches(QKeySequence::Copy))
            item = CopyItem;
        else if (key->matches(QKeySequence::Paste))
            item = PasteItem;
        if (item >= 0) {
            if (event->type() == QEvent::KeyPress)
                mnuEditItem_Click(item);
            else
                event->ignore();
            return true;
        }
        // The editor would put a line separator (U+2028) into the line for Shift+Enter and the
        // platform's other such keys; it would be saved as that character, not as a line end.
        // Every one of them breaks the line as Enter does.
        if (event->type() == QEvent::KeyPress && key->matches(QKeySequence::InsertLineSeparator)) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                            key->isAutoRepeat(), ushort(key->count()));
            QCoreApplication::sendEvent(txtHTML, &enter);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Edit and Insert HTML menus

void frmHTMLCode::mnuEditItem_Click(int index) {
    // Other programs expect the platform's line ends (LF) on the clipboard.
    const auto selectionForClipboard = [this] {
        return withLineEnds(txtHTML->textCursor().selectedText(), QLatin1String("\n"));
    };
    switch (index) {
    case CutItem:
        platform_.clipboard.clear();
        platform_.clipboard.setText(selectionForClipboard());
        replaceSelection(QString());
        break;
    case CopyItem:
        platform_.clipboard.clear();
        platform_.clipboard.setText(selectionForClipboard());
        break;
    case PasteItem:
        // A clipboard without text (or whose owner does not answer) pastes nothing: the
        // selection is not deleted for want of something to put in its place.
        if (const std::optional<QString> pasted = platform_.clipboard.text())
            replaceSelection(*pasted);
        break;
    default:
        break;
    }
}

void frmHTMLCode::mnuInsertItem_Click(int index) {
    switch (index) {
    case TextItem:
        runInsertDialog(platform_, *this, InsertDialog::Fragment::Text);
        break;
    case HyperlinkItem:
        runInsertDialog(platform_, *this, InsertDialog::Fragment::Hyperlink);
        break;
    case PictureLinkItem:
        runInsertDialog(platform_, *this, InsertDialog::Fragment::Picture);
        break;
    case EmailLinkItem:
        runInsertDialog(platform_, *this, InsertDialog::Fragment::EMail);
        break;
    case BreakItem:
        replaceSelection(html::lineBreak());
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// File HTML menu
//
// Every command either completes or leaves the text, Modified, the current file name and the
// title as they were: a cancelled dialog cancels the command, and a failure is reported with
// the system's reason.

void frmHTMLCode::mnuHTMLFileItem_Click(int index) {
    switch (index) {
    case NewItem:
        newHTML();
        break;
    case OpenItem:
        openHTML();
        break;
    case SaveItem:
        saveHTML();
        break;
    case SaveAsItem:
        saveAsHTML();
        break;
    case PrintItem:
        printHTML();
        break;
    case CloseItem:
        Finish();
        break;
    default:
        break;
    }
}

void frmHTMLCode::setTitleFor(const QString& fileName) {
    setWindowTitle(windowTitleFor(fileName));
}

void frmHTMLCode::showFileError(const QString& reason) {
    platform_.messages.show(this,
                            Message::ok(fileErrorText(), fileErrorTitle(), MsgIcon::None, reason));
}

bool frmHTMLCode::PrepareHTMLFile() {
    // No file is deleted here: the write replaces the old file only once the new one is
    // complete, so a failed save keeps it.
    if (dlgOpen.FileName.trimmed().isEmpty())
        return dlgOpen.ShowSave();
    return true;
}

bool frmHTMLCode::SaveHTMLFile() {
    const QString name = dlgOpen.FileName;
    std::optional<WaitCursor> wait(std::in_place, platform_.desktop);
    QString raw = txtHTML->document()->toRawText();
    TextFormat format = format_;
    if (!canEncode(raw, format)) {
        wait.reset();
        const std::optional<TextFormat> utf8 = askToSaveAsUtf8(platform_, this, format, true);
        if (!utf8)
            return false;
        format = *utf8;
        wait.emplace(platform_.desktop);
    }
    FileBytes bytes(std::move(raw), format);
    const Result<void> written = writeFileSafely(name, [&bytes] { return bytes.next(); });
    wait.reset();
    if (!written) {
        showFileError(written.errorText());
        return false;
    }
    // The file is now stored this way: later saves keep it.
    format_ = format;
    setTitleFor(name);
    platform_.messages.show(this, Message::ok(QStringLiteral("Saved HTML Text to ") + name,
                                              QStringLiteral("Saved Text"), MsgIcon::Information));
    return true;
}

bool frmHTMLCode::saveRestoringNameOnFailure(const QString& nameBefore) {
    if (PrepareHTMLFile() && SaveHTMLFile())
        return true;
    dlgOpen.FileName = nameBefore;
    return false;
}

bool frmHTMLCode::SaveFirst() {
    if (!modified_)
        return true;
    switch (platform_.messages.show(
        this, Message::yesNoCancel(QStringLiteral("Save HTML file?"), kSaveFileTitle))) {
    case MsgAnswer::Yes:
        if (!saveRestoringNameOnFailure(dlgOpen.FileName))
            return false;
        modified_ = false;
        return true;
    case MsgAnswer::No:
        // The text is thrown away, and with it the file it came from: a later Save must not
        // silently overwrite that file.
        setText(QString());
        format_ = TextFormat();
        dlgOpen.FileName.clear();
        setWindowTitle(untitledWindowTitle());
        modified_ = false;
        return true;
    default:
        return false;
    }
}

bool frmHTMLCode::Finish() {
    const MsgAnswer answer = platform_.messages.show(
        this,
        Message::yesNoCancel(QStringLiteral("Save HTML file before exiting?"), kSaveFileTitle));
    if (answer != MsgAnswer::Yes && answer != MsgAnswer::No)
        return false;
    if (answer == MsgAnswer::Yes) {
        const QString nameBefore = dlgOpen.FileName;
        if (fileIsMissing(nameBefore) && modified_) {
            const bool chosen = dlgOpen.ShowSave();
            dlgOpen.DefaultExt = kHtmlExt;
            if (!chosen)
                return false;
        }
        if (!saveRestoringNameOnFailure(nameBefore))
            return false;
        modified_ = false;
    }
    if (!inCloseHandling_) {
        closeConfirmed_ = true;
        close();
    }
    return true;
}

void frmHTMLCode::newHTML() {
    if (modified_) {
        // The saved text stays; a second New HTML, now unmodified, empties it.
        SaveFirst();
        return;
    }
    dlgOpen.FileName.clear();
    setText(QString());
    format_ = TextFormat();
    modified_ = false;
    setWindowTitle(untitledWindowTitle());
}

void frmHTMLCode::openHTML() {
    if (!SaveFirst())
        return;
    const QString nameBefore = dlgOpen.FileName;
    const bool chosen = dlgOpen.ShowOpen();
    dlgOpen.DefaultExt = kHtmlExt;
    if (!chosen)
        return;
    if (!isExistingFile(dlgOpen.FileName)) {
        dlgOpen.FileName = nameBefore;
        platform_.messages.show(this, Message::ok(QStringLiteral("File Not Existing.")));
        return;
    }
    if (const InterruptedSaveOutcome copy = offerInterruptedSave(platform_, this, dlgOpen.FileName);
        !copy.mayOpen()) {
        dlgOpen.FileName = nameBefore;
        if (copy.what == InterruptedSave::Failed)
            showFileError(copy.error);
        return;
    }
    WaitCursor wait(platform_.desktop);
    QString text;
    TextFormat format;
    {
        // The file's bytes are let go before the editor takes the text: with a large file
        // that is the difference in the peak memory of opening it.
        const Result<QByteArray> read = readFileSafely(dlgOpen.FileName);
        if (!read) {
            wait.restore();
            dlgOpen.FileName = nameBefore;
            showFileError(read.errorText());
            return;
        }
        DecodedText decoded = decodeFile(*read, TextFileKind::Html);
        text = std::move(decoded.text);
        format = decoded.format;
    }
    setText(text);
    format_ = format;
    modified_ = false;
    setTitleFor(dlgOpen.FileName);
}

void frmHTMLCode::saveHTML() {
    const QString nameBefore = dlgOpen.FileName;
    if (fileIsMissing(nameBefore) && modified_) {
        const bool chosen = dlgOpen.ShowSave();
        dlgOpen.DefaultExt = kHtmlExt;
        if (!chosen)
            return;
    }
    if (saveRestoringNameOnFailure(nameBefore))
        modified_ = false;
}

void frmHTMLCode::saveAsHTML() {
    const QString nameBefore = dlgOpen.FileName;
    const bool chosen = dlgOpen.ShowSave();
    dlgOpen.DefaultExt = kHtmlExt;
    if (!chosen || dlgOpen.FileName.isEmpty()) {
        dlgOpen.FileName = nameBefore;
        return;
    }
    if (saveRestoringNameOnFailure(nameBefore))
        modified_ = false;
}

void frmHTMLCode::printHTML() {
    if (!dlgOpen.ShowPrinter())
        return;
    Printer& printer = platform_.printer;
    printer.setFontSize(10);
    // One print call is one printed line with its line end; the text's own line ends make
    // it several.
    printer.print(text());
    QString reason;
    if (!printer.endDoc(&reason))
        showFileError(reason);
}

} // namespace pw
