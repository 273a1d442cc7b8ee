// SPDX-License-Identifier: GPL-3.0-or-later
// The code window's File HTML menu and its closing question.
//
// A command changes the window's text, modified flag, current file and title only once its
// last step has succeeded: a cancelled dialog or question ends it with nothing changed, and a
// failure is shown with the system's reason.

#include "core/app_texts.h"
#include "core/io/file_io.h"
#include "core/text/editor_text.h"
#include "core/text/utf8_file.h"
#include "gui/code_window/code_window.h"
#include "gui/editor/code_editor.h"
#include "gui/platform/encoding_question.h"
#include "gui/platform/interrupted_save.h"

#include <QFileInfo>
#include <utility>

namespace pw {

void CodeWindow::setCurrentFile(const QString& path, const TextFormat& format) {
    fileName_ = path;
    format_ = format;
    setWindowTitle(path.isEmpty() ? untitledWindowTitle() : windowTitleFor(path));
    Q_EMIT changed();
}

void CodeWindow::startNewText() {
    setCurrentFile(QString(), TextFormat());
    finalLineEnd_ = format_.lineEnd;
    // A fresh document: the new text's line ends, no undo history.
    editor_->setBytes(QByteArrayView(), format_.lineEnd);
    setModified(false);
}

void CodeWindow::showFailure(const Failure& failure) {
    platform_.messages.show(this, Message::fileError(failure.text()));
}

std::optional<QString> CodeWindow::askFileName(FileDialogKind kind, bool thenDefaultExt) {
    const std::optional<QString> chosen = platform_.fileDialogs.askFileName(
        this, kind, fileName_, defaultExtSet_ ? QStringLiteral("html") : QString(),
        kind == FileDialogKind::Open ? tr("Open HTML File") : tr("Save HTML File As"));
    if (thenDefaultExt)
        defaultExtSet_ = true;
    return chosen;
}

bool CodeWindow::saveTo(const QString& path) {
    std::optional<WaitCursor> wait(std::in_place, platform_.desktop);
    TextFormat format = format_;
    const bool utf8 =
        format.encoding == FileEncoding::Utf8 || format.encoding == FileEncoding::Utf8Bom;
    // UTF-8 holds every character; another encoding is checked on a decoded copy.
    if (!utf8 && !canEncode(QString::fromUtf8(editor_->bytes()), format)) {
        wait.reset();
        const std::optional<TextFormat> asUtf8 = askToSaveAsUtf8(platform_, this, format, true);
        if (!asUtf8)
            return false;
        format = *asUtf8;
        wait.emplace(platform_.desktop);
    }
    // No file is deleted first: the write replaces the old file only once the new one is
    // complete, so a failed save keeps it. The bytes come straight from the editor's buffer.
    EditorFileBytes bytes(editor_->bytes(), format, finalLineEnd_);
    const Result<void> written = writeFileSafely(path, [&bytes] { return bytes.next(); });
    wait.reset();
    if (!written) {
        showFailure(written.failure());
        return false;
    }
    // The file is now stored this way: later saves keep it.
    setCurrentFile(path, format);
    setModified(false);
    platform_.messages.show(this, Message::ok(tr("Saved HTML Text to %1").arg(path),
                                              tr("Saved Text"), MsgIcon::Information));
    return true;
}

bool CodeWindow::saveNamed(const QString& name) {
    if (!name.trimmed().isEmpty())
        return saveTo(name);
    const std::optional<QString> chosen = askFileName(FileDialogKind::Save, false);
    return chosen && saveTo(*chosen);
}

bool CodeWindow::saveCurrent() {
    // A modified text whose file has gone asks where to go rather than quietly recreating it.
    if (fileIsMissing(fileName_) && isModified()) {
        const std::optional<QString> chosen = askFileName(FileDialogKind::Save, true);
        return chosen && saveNamed(*chosen);
    }
    return saveNamed(fileName_);
}

bool CodeWindow::saveFirst() {
    if (!isModified())
        return true;
    switch (platform_.messages.show(
        this, Message::yesNoCancel(tr("Save HTML file?"), tr("Save File?")))) {
    case MsgAnswer::Yes:
        return saveNamed(fileName_);
    case MsgAnswer::No:
        // The text is thrown away, and with it the file it came from: a later Save must not
        // silently overwrite that file.
        startNewText();
        return true;
    default:
        return false;
    }
}

bool CodeWindow::maybeSave() {
    switch (platform_.messages.show(
        this, Message::yesNoCancel(tr("Save HTML file before exiting?"), tr("Save File?")))) {
    case MsgAnswer::Yes:
        return saveCurrent();
    case MsgAnswer::No:
        return true;
    default:
        return false;
    }
}

void CodeWindow::newFile() {
    if (isModified()) {
        // The saved text stays; a second New HTML, now unmodified, empties it.
        saveFirst();
        return;
    }
    startNewText();
}

void CodeWindow::openFile() {
    if (!saveFirst())
        return;
    const std::optional<QString> chosen = askFileName(FileDialogKind::Open, true);
    if (chosen)
        openNamed(*chosen);
}

bool CodeWindow::openNamed(const QString& path) {
    if (!isExistingFile(path)) {
        platform_.messages.show(this, Message::ok(tr("File Not Existing.")));
        return false;
    }
    if (const InterruptedSaveOutcome copy = offerInterruptedSave(platform_, this, path);
        !copy.mayOpen()) {
        if (copy.what == InterruptedSave::Failed)
            showFailure(Failure{QString(), copy.error});
        return false;
    }
    WaitCursor wait(platform_.desktop);
    // UTF-8 (the usual case) goes from the file into the editor a megabyte at a time, each
    // piece checked as it goes, so the whole file is never held beside the editor's text. The
    // text shown until now is kept aside until the new one is complete. The editor is touched
    // only once the file has given its first bytes: a file that cannot be opened leaves it be.
    std::optional<CodeEditor::Shown> before;
    const auto begin = [&] {
        if (!before) {
            before = editor_->shown();
            editor_->beginLoad(QFileInfo(path).size(), LineEnd::CrLf);
        }
    };
    const Result<std::optional<Utf8File>> utf8 = readUtf8File(path, [&](QByteArrayView piece) {
        begin();
        editor_->appendBytes(piece);
    });
    if (utf8)
        begin();
    if (before)
        editor_->endLoad();
    TextFormat format;
    LineEnd lastLineEnd = LineEnd::CrLf;
    if (utf8 && *utf8) {
        format = (*utf8)->format;
        lastLineEnd = (*utf8)->finalLineEnd;
        editor_->setLineEnd(format.lineEnd);
    } else {
        // Anything else is read whole and decoded first.
        const Result<QByteArray> read =
            utf8 ? readFileSafely(path) : Result<QByteArray>(utf8.failure());
        if (!read) {
            if (before)
                editor_->putBack(*before);
            wait.restore();
            showFailure(read.failure());
            return false;
        }
        const DecodedText decoded = decodeFile(*read, TextFileKind::Html);
        editor_->setBytes(decoded.text.toUtf8(), decoded.format.lineEnd);
        format = decoded.format;
        lastLineEnd = finalLineEnd(*read, format.encoding).value_or(format.lineEnd);
    }
    setModified(false);
    setCurrentFile(path, format);
    finalLineEnd_ = lastLineEnd;
    return true;
}

void CodeWindow::saveFile() {
    saveCurrent();
}

void CodeWindow::saveFileAs() {
    const std::optional<QString> chosen = askFileName(FileDialogKind::Save, true);
    if (chosen && !chosen->isEmpty())
        saveNamed(*chosen);
}

void CodeWindow::printFile() {
    Printer& printer = platform_.printer;
    if (!printer.choose(this))
        return;
    printer.setFontSize(10);
    // One print call is one printed line with its line end; the text's own line ends make
    // it several.
    printer.print(text());
    QString reason;
    if (!printer.endDoc(&reason))
        showFailure(Failure{QString(), reason});
}

} // namespace pw
