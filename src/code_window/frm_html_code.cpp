#include "code_window/frm_html_code.h"

#include "dialogs/insert_dialogs.h"
#include "html/fragments.h"
#include "main/app.h"
#include "main/file_io.h"
#include "main/interrupted_save.h"
#include "main/text_encoding.h"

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

#include <algorithm>
#include <cstring>
#include <utility>

namespace pw {

namespace {

const QString kHtmlExt = QStringLiteral("html");
const QString kSaveFileTitle = QStringLiteral("Save File?");

enum FileItem { NewItem, OpenItem, SaveItem, SaveAsItem, PrintItem, CloseItem };
enum EditItem { CutItem, CopyItem, PasteItem };
enum InsertItem { TextItem, HyperlinkItem, PictureLinkItem, EmailLinkItem, BreakItem };

// The editor keeps each line in a block of its own; its raw text separates the blocks with
// the paragraph separator. Nothing else is converted, so no-break spaces and other rare
// characters survive a save unchanged. A large page has hundreds of thousands of line breaks,
// so the result is built in one pass into a string of its final size.
QString withLineEnds(const QString& raw, QLatin1String lineEnd) {
    const qsizetype breaks = raw.count(QChar::ParagraphSeparator);
    if (breaks == 0)
        return raw;
    QString out(raw.size() + breaks * (lineEnd.size() - 1), Qt::Uninitialized);
    QChar* dst = out.data();
    const QStringView text(raw);
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(QChar::ParagraphSeparator, from);
        const qsizetype end = at < 0 ? text.size() : at;
        std::copy(text.begin() + from, text.begin() + end, dst);
        dst += end - from;
        if (at < 0)
            break;
        for (const char c : lineEnd)
            *dst++ = QLatin1Char(c);
        from = at + 1;
    }
    return out;
}

// The file's bytes for the editor's raw text, given to the safe write a part at a time, in the
// format the text came in (or UTF-8 with CR LF for a new text): the byte-order mark, the text
// with each line break turned into the file's line end, then the line end that ends the file.
// Encoding while writing keeps a large page from needing an encoded copy of the whole text as
// well. The text is encoded in small pieces, whose encodings come from the heap rather than
// from fresh pages, gathered into one reused buffer that is written when about a megabyte full.
class FileBytes {
public:
    FileBytes(QString raw, const TextFormat& format)
        : raw_(std::move(raw)), format_(format), encoder_(format),
          lineEnd_(lineEndText(format.lineEnd)),
          utf8_(format.encoding == FileEncoding::Utf8 || format.encoding == FileEncoding::Utf8Bom) {
    }

    std::optional<QByteArrayView> next() {
        if (ended_)
            return std::nullopt;
        if (!utf8_)
            return nextEncoded();
        constexpr qsizetype kWrite = 1024 * 1024;
        constexpr qsizetype kPiece = 16 * 1024;
        // Room for a full buffer, one more piece at three bytes a character (a line end in
        // place of a separator is shorter), the byte-order mark and a line end.
        if (buffer_.isEmpty())
            buffer_.resize(std::min(kWrite, 3 * raw_.size()) + 3 * kPiece + 5);
        char* const begin = buffer_.data();
        char* dst = begin;
        if (start_ == 0) {
            const QByteArray mark = byteOrderMark(format_);
            dst = std::copy(mark.begin(), mark.end(), dst);
        }
        while (dst - begin < kWrite && start_ < raw_.size()) {
            qsizetype end = std::min(raw_.size(), start_ + kPiece);
            // A surrogate pair stays in one piece, so it is encoded as in the whole text.
            if (end < raw_.size() && raw_.at(end - 1).isHighSurrogate())
                --end;
            dst = withLineEnds(encodeText(QStringView(raw_).sliced(start_, end - start_)), dst);
            start_ = end;
        }
        if (start_ == raw_.size()) {
            dst = std::copy(lineEnd_.begin(), lineEnd_.end(), dst);
            ended_ = true;
        }
        return QByteArrayView(begin, dst - begin);
    }

private:
    // Copies the encoded piece to dst with each line break (U+2029, E2 80 A9 in UTF-8) turned
    // into the file's line end, and returns the end of the copy. The encoder's output is valid
    // UTF-8: those three bytes are always that character.
    char* withLineEnds(const QByteArray& piece, char* dst) const {
        const char* src = piece.constData();
        const char* const last = src + piece.size();
        while (src != last) {
            const auto* lead =
                static_cast<const char*>(std::memchr(src, '\xE2', size_t(last - src)));
            const bool separator =
                lead && last - lead >= 3 && lead[1] == '\x80' && lead[2] == '\xA9';
            const char* const runEnd = !lead ? last : separator ? lead : lead + 1;
            dst = std::copy(src, runEnd, dst);
            src = runEnd;
            if (separator) {
                dst = std::copy(lineEnd_.begin(), lineEnd_.end(), dst);
                src += 3;
            }
        }
        return dst;
    }

    // Any other encoding: the line ends go in as characters, then the piece is encoded. A
    // charset named by the page is converted in one piece, since some keep a state between
    // characters.
    std::optional<QByteArrayView> nextEncoded() {
        const qsizetype piece =
            format_.encoding == FileEncoding::Named ? raw_.size() + 1 : 256 * 1024;
        buffer_ = start_ == 0 ? byteOrderMark(format_) : QByteArray();
        qsizetype end = std::min(raw_.size(), start_ + piece);
        if (end < raw_.size() && raw_.at(end - 1).isHighSurrogate())
            --end;
        QString text = raw_.mid(start_, end - start_);
        text.replace(QChar::ParagraphSeparator, lineEnd_);
        start_ = end;
        if (start_ == raw_.size()) {
            text += lineEnd_;
            ended_ = true;
        }
        buffer_ += encoder_.encode(text);
        return QByteArrayView(buffer_);
    }

    const QString raw_;
    const TextFormat format_;
    TextEncoder encoder_;
    const QLatin1String lineEnd_;
    const bool utf8_;
    qsizetype start_ = 0;
    bool ended_ = false;
    QByteArray buffer_;
};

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
template <class Dialog> void runInsertDialog(Platform& platform, frmHTMLCode& window) {
    Dialog dialog(platform, window, &window);
    dialog.exec();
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
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                            QStringLiteral("\r"), key->isAutoRepeat(), ushort(key->count()));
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
        runInsertDialog<frmText>(platform_, *this);
        break;
    case HyperlinkItem:
        runInsertDialog<frmHyperlink>(platform_, *this);
        break;
    case PictureLinkItem:
        runInsertDialog<frmPicturelink>(platform_, *this);
        break;
    case EmailLinkItem:
        runInsertDialog<frmEMaillink>(platform_, *this);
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
        const Message question = Message::yesCancel(
            saveAsUtf8Question(encodingName(format), true), saveAsUtf8Title());
        if (platform_.messages.show(this, question) != MsgAnswer::Yes)
            return false;
        format.encoding = FileEncoding::Utf8;
        format.charset.clear();
        wait.emplace(platform_.desktop);
    }
    FileBytes bytes(std::move(raw), format);
    const IoResult written = writeFileSafely(name, [&bytes] { return bytes.next(); });
    wait.reset();
    if (!written) {
        showFileError(written.error);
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
        const ReadResult read = readFileSafely(dlgOpen.FileName);
        if (!read) {
            wait.restore();
            dlgOpen.FileName = nameBefore;
            showFileError(read.error);
            return;
        }
        DecodedText decoded = decodeFile(*read.bytes, TextFileKind::Html);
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
