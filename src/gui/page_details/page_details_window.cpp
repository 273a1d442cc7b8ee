// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/page_details/page_details_window.h"

#include "core/app_texts.h"
#include "core/html/page_generator.h"
#include "gui/code_window/code_window.h"
#include "gui/settings/settings_dialog.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>

namespace pw {

namespace {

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

} // namespace

PageDetailsWindow::PageDetailsWindow(Platform& platform, SettingsFiles settingsFiles,
                                     QWidget* parent)
    : QMainWindow(parent), platform_(platform), settingsFiles_(std::move(settingsFiles)) {
    buildForm();
    const Result<void> reset = resetPage();
    boxes_.first()->setFocus();
    // The window starts all the same, with empty defaults; the user learns why.
    if (!reset)
        showFailure(reset.failure());
}

PageDetailsWindow::~PageDetailsWindow() = default;

void PageDetailsWindow::setCurrentFile(const QString& path, const PageDetailsExtra& extra) {
    currentFile_ = path;
    fileExtra_ = extra;
    setWindowTitle(path.isEmpty() ? untitledWindowTitle() : windowTitleFor(path));
    Q_EMIT changed();
}

void PageDetailsWindow::markModified() {
    modified_ = true;
    Q_EMIT changed();
}

PageDetails PageDetailsWindow::pageDetails() const {
    PageDetails details;
    for (int line = 0; line < PageDetails::kFieldCount; ++line)
        details[line] = boxes_[line]->text();
    return details;
}

void PageDetailsWindow::setPageDetails(const PageDetails& details) {
    for (int line = 0; line < PageDetails::kFieldCount; ++line)
        setBoxText(boxes_[line], details[line]);
}

void PageDetailsWindow::applySettings(const SettingsRecord& record) {
    // Every page detail but the page text has a default.
    PageDetails details = pageDetails();
    details.title = record.title;
    details.picLink = record.picLink;
    details.picURL = record.picURL;
    details.urlDescription = record.urlDescription;
    details.url = record.url;
    details.emailDescription = record.emailDescription;
    details.email = record.email;
    setPageDetails(details);
}

Result<void> PageDetailsWindow::resetPage() {
    setPageDetails(PageDetails());
    const Result<SettingsRecord> read = ReadSettings(settingsFiles_);
    applySettings(read ? *read : SettingsRecord());
    setCurrentFile(QString(), PageDetailsExtra());
    setModified(false);
    if (!read)
        return read.failure();
    return {};
}

void PageDetailsWindow::createHtml() {
    const QString html = html::generatePage(pageDetails());
    setModified(false);
    showCode([&html](CodeWindow& window) { window.setText(html); });
    // The code window closes right after its closing prompt. Two windows vanishing at once
    // leave the window manager with no window to activate (seen under openbox), so the user's
    // next keys would go nowhere: take the activation back explicitly.
    activateWindow();
}

void PageDetailsWindow::openHtmlFile(const QString& path) {
    const QString html = html::generatePage(pageDetails());
    setModified(false);
    // The generated page stays in the window when the file cannot be opened, as after a
    // failed Open HTML.
    showCode([&html, &path](CodeWindow& window) {
        window.setText(html);
        window.openNamed(path);
    });
    activateWindow();
}

void PageDetailsWindow::showCode(const std::function<void(CodeWindow&)>& setUp) {
    // A fresh code window every time: closing it throws its text, name and title away.
    const QPointer<CodeWindow> window = new CodeWindow(platform_, this);
    setUp(*window);
    Q_EMIT codeWindowOpened(window.data());
    window->showModal();
    // It may have deleted itself on closing.
    delete window.data();
}

void PageDetailsWindow::editSettings() {
    // The dialog has stored the values when it returns them.
    if (const std::optional<SettingsRecord> record =
            SettingsDialog(platform_, settingsFiles_, this).edit())
        applySettings(*record);
}

bool PageDetailsWindow::finish(const Outcome& outcome) {
    // Every wait cursor lives inside the command, so the pointer is back to normal here.
    if (!outcome) {
        showFailure(outcome.failure());
        return false;
    }
    return *outcome;
}

void PageDetailsWindow::showFailure(const Failure& failure) {
    platform_.messages.show(this, Message::fileError(failure.text()));
}

void PageDetailsWindow::newFile() {
    finish(newCommand());
}

void PageDetailsWindow::openFile() {
    finish(openCommand());
}

void PageDetailsWindow::saveFile() {
    finish(saveCommand());
}

void PageDetailsWindow::saveFileAs() {
    finish(saveAsCommand());
}

void PageDetailsWindow::printPage() {
    finish(printCommand());
}

void PageDetailsWindow::exitProgram() {
    finish(finishExit());
}

void PageDetailsWindow::endProgram() {
    programEnding_ = true;
    platform_.desktop.endProgram();
}

void PageDetailsWindow::closeEvent(QCloseEvent* event) {
    // Once the program is ending every window closes without asking again.
    if (programEnding_ || finish(finishExit()))
        event->accept();
    else
        event->ignore();
}

} // namespace pw
