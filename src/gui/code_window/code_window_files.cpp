// SPDX-License-Identifier: GPL-3.0-or-later
// The code window's File HTML menu and its closing question.
//
// A command changes the window's text, modified flag, current file and title only once its
// last step has succeeded: a cancelled dialog or question ends it with nothing changed, and a
// failure is shown with the system's reason.

#include "core/app_texts.h"
#include "core/io/file_io.h"
#include "core/text/editor_text.h"
#include "gui/code_window/code_window.h"
#include "gui/platform/encoding_question.h"
#include "gui/platform/interrupted_save.h"

#include <utility>

namespace pw {

void CodeWindow::setCurrentFile(const QString& path, const TextFormat& format) {
    fileName_ = path;
    format_ = format;
    setWindowTitle(path.isEmpty() ? untitledWindowTitle() : windowTitleFor(path));
    Q_EMIT changed();
}

void CodeWindow::startNewText() {
    setText(QString());
    setModified(false);
    setCurrentFile(QString(), TextFormat());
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
    QString raw = rawText();
    TextFormat format = format_;
    if (!canEncode(raw, format)) {
        wait.reset();
        const std::optional<TextFormat> utf8 = askToSaveAsUtf8(platform_, this, format, true);
        if (!utf8)
            return false;
        format = *utf8;
        wait.emplace(platform_.desktop);
    }
    // No file is deleted first: the write replaces the old file only once the new one is
    // complete, so a failed save keeps it.
    FileBytes bytes(std::move(raw), format);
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
    if (!chosen)
        return;
    if (!isExistingFile(*chosen)) {
        platform_.messages.show(this, Message::ok(tr("File Not Existing.")));
        return;
    }
    if (const InterruptedSaveOutcome copy = offerInterruptedSave(platform_, this, *chosen);
        !copy.mayOpen()) {
        if (copy.what == InterruptedSave::Failed)
            showFailure(Failure{QString(), copy.error});
        return;
    }
    WaitCursor wait(platform_.desktop);
    DecodedText decoded;
    {
        // The file's bytes are let go before the editor takes the text: with a large file
        // that is the difference in the peak memory of opening it.
        const Result<QByteArray> read = readFileSafely(*chosen);
        if (!read) {
            wait.restore();
            showFailure(read.failure());
            return;
        }
        decoded = decodeFile(*read, TextFileKind::Html);
    }
    setText(decoded.text);
    setModified(false);
    setCurrentFile(*chosen, decoded.format);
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
