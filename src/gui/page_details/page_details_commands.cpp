// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu of the page details window: each command returns what it came to, and
// changes the window's file, title and page only once it has succeeded.

#include "gui/page_details/page_details_window.h"

#include "core/io/file_io.h"
#include "gui/platform/encoding_question.h"
#include "gui/platform/interrupted_save.h"

#include <QDir>

namespace pw {

namespace {

const QString kDefaultExt = QStringLiteral("txt");

QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

std::optional<QString> PageDetailsWindow::askFileName(FileDialogKind kind,
                                                      const QString& startName) {
    return platform_.fileDialogs.askFileName(
        this, kind, startName, defaultExt_,
        kind == FileDialogKind::Open ? tr("Open Page Details") : tr("Save Page Details As"));
}

PageDetailsWindow::Outcome PageDetailsWindow::newCommand() {
    // On a modified page the question decides everything; New itself does no more.
    if (modified_)
        return saveFirst();
    const Result<void> reset = resetPage();
    if (!reset)
        return reset.failure();
    return true;
}

PageDetailsWindow::Outcome PageDetailsWindow::openCommand() {
    // A page the user chose to keep (Cancel), or could not save, is not replaced.
    const Outcome kept = saveFirst();
    if (!kept || !*kept)
        return kept;
    const std::optional<QString> chosen = askFileName(FileDialogKind::Open, currentFile_);
    defaultExt_ = kDefaultExt;
    if (!chosen)
        return false;
    return openNamedCommand(*chosen);
}

bool PageDetailsWindow::openNamed(const QString& path) {
    return finish(openNamedCommand(path));
}

PageDetailsWindow::Outcome PageDetailsWindow::openNamedCommand(const QString& name) {
    if (!isExistingFile(name)) {
        // A name typed for a file still to be written: a later Save asks where it goes,
        // starting from this name. The page and its title stay.
        currentFile_ = name;
        return true;
    }
    if (const InterruptedSaveOutcome copy = offerInterruptedSave(platform_, this, name);
        !copy.mayOpen()) {
        if (copy.what == InterruptedSave::Failed)
            return Failure{QString(), copy.error};
        return false;
    }

    WaitCursor wait(platform_.desktop);
    const Result<QByteArray> file = readFileSafely(name);
    if (!file)
        return file.failure();
    // All eight lines are checked before any box changes, so a file that is not a page
    // details file leaves the page, its name and its title as they were.
    const Result<PageDetailsFile> page = decodePageDetails(*file);
    if (!page)
        return Failure{tr("Could not open \u201C%1\u201D").arg(nativePath(name)),
                       page.failure().reason};
    setCurrentFile(name, page->extra);
    setPageDetails(page->fields);
    setModified(true);
    return true;
}

PageDetailsWindow::Outcome PageDetailsWindow::saveCommand() {
    const std::optional<QString> target = saveTarget(true);
    if (!target)
        return false;
    return savePage(*target);
}

PageDetailsWindow::Outcome PageDetailsWindow::saveAsCommand() {
    defaultExt_ = kDefaultExt;
    const std::optional<QString> chosen = askFileName(FileDialogKind::Save, currentFile_);
    if (!chosen || chosen->isEmpty())
        return false;
    return savePage(*chosen);
}

PageDetailsWindow::Outcome PageDetailsWindow::printCommand() {
    if (!platform_.printer.choose(this))
        return false;
    platform_.printer.setFontSize(10);
    const PageDetails page = pageDetails();
    for (int line = 0; line < PageDetails::kFieldCount; ++line)
        platform_.printer.print(page[line]);
    QString error;
    if (!platform_.printer.endDoc(&error))
        return Failure{QString(), error};
    return true;
}

PageDetailsWindow::Outcome PageDetailsWindow::saveFirst() {
    if (!modified_)
        return true;
    switch (platform_.messages.show(this, Message::yesNoCancel(tr("Save the file?"), tr("Save")))) {
    case MsgAnswer::Yes:
        return savePage(currentFile_);
    case MsgAnswer::No: {
        // The page becomes a new, untitled page: a later Save must not overwrite the file
        // the user just chose not to save to. Unreadable defaults are reported, and the
        // command that asked goes on with the empty page.
        const Result<void> reset = resetPage();
        if (!reset)
            showFailure(reset.failure());
        return true;
    }
    default:
        return false;
    }
}

PageDetailsWindow::Outcome PageDetailsWindow::finishExit() {
    switch (platform_.messages.show(
        this, Message::yesNoCancel(tr("Save file before exiting?"), tr("Save File?")))) {
    case MsgAnswer::Yes: {
        const std::optional<QString> target = saveTarget(false);
        if (!target)
            return false;
        // Only a page that is safely on disk may end the program.
        const Outcome saved = savePage(*target);
        if (!saved || !*saved)
            return saved;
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

std::optional<QString> PageDetailsWindow::saveTarget(bool defaultExtensionFirst) {
    // A name typed into the open dialog that names no file yet: ask where the page goes.
    if (!fileIsMissing(currentFile_) || !modified_)
        return currentFile_;
    if (defaultExtensionFirst)
        defaultExt_ = kDefaultExt;
    const std::optional<QString> chosen = askFileName(FileDialogKind::Save, currentFile_);
    defaultExt_ = kDefaultExt;
    return chosen;
}

PageDetailsWindow::Outcome PageDetailsWindow::savePage(QString target) {
    if (target.trimmed().isEmpty()) {
        const std::optional<QString> chosen = askFileName(FileDialogKind::Save, target);
        if (!chosen)
            return false;
        target = *chosen;
    }
    // The old file is not deleted first: the safe write replaces it only once the new one is
    // complete, so a failed save leaves it intact.
    WaitCursor wait(platform_.desktop);
    const PageDetails page = pageDetails();
    PageDetailsExtra extra = fileExtra_;
    if (!fitsEncoding(page, extra.format)) {
        wait.restore();
        const std::optional<TextFormat> utf8 =
            askToSaveAsUtf8(platform_, this, extra.format, false);
        if (!utf8)
            return false;
        extra.format = *utf8;
    }
    const Result<QByteArray> bytes = encodePageDetails(page, extra);
    if (!bytes)
        return Failure{tr("Could not save \u201C%1\u201D").arg(nativePath(target)),
                       bytes.failure().reason};
    if (const Result<void> written = writeFileSafely(target, *bytes); !written)
        return written.failure();
    wait.restore();
    // The file is now stored this way: later saves keep it.
    setCurrentFile(target, extra);
    platform_.messages.show(
        this, Message::ok(tr("Saved As HTML Text to %1").arg(target), tr("Saved As Text")));
    setModified(false);
    return true;
}

} // namespace pw
