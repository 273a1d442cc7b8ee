// SPDX-License-Identifier: GPL-3.0-or-later
// The code window's menus, and the commands of its Edit and Insert HTML menus.

#include "core/html/fragments.h"
#include "gui/code_window/code_window.h"
#include "gui/dialogs/insert_dialog.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace pw {

// An insert dialog is built for one use, modal over the window; its fragment takes the place
// of the window's selection.
void CodeWindow::insertFragment(InsertDialog::Fragment fragment) {
    if (const std::optional<QString> text = InsertDialog(platform_, fragment, this).ask())
        replaceSelection(*text);
}

void CodeWindow::insertText() {
    insertFragment(InsertDialog::Fragment::Text);
}

void CodeWindow::insertHyperlink() {
    insertFragment(InsertDialog::Fragment::Hyperlink);
}

void CodeWindow::insertPicture() {
    insertFragment(InsertDialog::Fragment::Picture);
}

void CodeWindow::insertEmail() {
    insertFragment(InsertDialog::Fragment::EMail);
}

QList<QAction*> CodeWindow::addMenu(const char* name, const char* title,
                                    const QList<Command>& commands) {
    QMenu* menu = menuBar_->addMenu(tr(title));
    menu->setObjectName(QLatin1String(name));
    QList<QAction*> actions;
    for (const Command& command : commands) {
        QAction* action = menu->addAction(tr(command.caption));
        action->setObjectName(QLatin1String(command.name));
        action->setShortcut(command.shortcut);
        connect(action, &QAction::triggered, this, command.slot);
        actions << action;
    }
    return actions;
}

void CodeWindow::buildMenus() {
    addMenu("mnuHTMLFile", QT_TR_NOOP("&File HTML"),
            {{"mnuHTMLFileItem0", QT_TR_NOOP("&New HTML"), QKeySequence(Qt::CTRL | Qt::Key_N),
              &CodeWindow::newFile},
             {"mnuHTMLFileItem1", QT_TR_NOOP("&Open HTML ..."), QKeySequence(Qt::CTRL | Qt::Key_O),
              &CodeWindow::openFile},
             {"mnuHTMLFileItem2", QT_TR_NOOP("&Save HTML"), QKeySequence(), &CodeWindow::saveFile},
             {"mnuHTMLFileItem3", QT_TR_NOOP("Save &As HTML ..."),
              QKeySequence(Qt::CTRL | Qt::Key_S), &CodeWindow::saveFileAs},
             {"mnuHTMLFileItem4", QT_TR_NOOP("&Print HTML ..."), QKeySequence(Qt::CTRL | Qt::Key_P),
              &CodeWindow::printFile},
             {"mnuHTMLFileItem5", QT_TR_NOOP("Close"), QKeySequence(), &CodeWindow::closeWindow}});
    editActions_ = addMenu(
        "mnuEdit", QT_TR_NOOP("&Edit"),
        {{"mnuEditItem0", QT_TR_NOOP("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X), &CodeWindow::cut},
         {"mnuEditItem1", QT_TR_NOOP("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
          &CodeWindow::copy},
         {"mnuEditItem2", QT_TR_NOOP("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
          &CodeWindow::paste}});
    addMenu("mnuCode", QT_TR_NOOP("Insert HTML"),
            {{"mnuInsertItem0", QT_TR_NOOP("Insert &Text ..."), QKeySequence(),
              &CodeWindow::insertText},
             {"mnuInsertItem1", QT_TR_NOOP("Insert &HyperLink ..."), QKeySequence(),
              &CodeWindow::insertHyperlink},
             {"mnuInsertItem2", QT_TR_NOOP("Insert &PictureLink ..."), QKeySequence(),
              &CodeWindow::insertPicture},
             {"mnuInsertItem3", QT_TR_NOOP("Insert &EmailLink ..."), QKeySequence(),
              &CodeWindow::insertEmail},
             {"mnuInsertItem4", QT_TR_NOOP("Insert &Break"), QKeySequence(),
              &CodeWindow::insertBreak}});
}

// Other programs expect the platform's line ends (LF) on the clipboard.

void CodeWindow::cut() {
    platform_.clipboard.clear();
    platform_.clipboard.setText(selectedText(QLatin1String("\n")));
    replaceSelection(QString());
}

void CodeWindow::copy() {
    platform_.clipboard.clear();
    platform_.clipboard.setText(selectedText(QLatin1String("\n")));
}

void CodeWindow::paste() {
    // A clipboard without text (or whose owner does not answer) pastes nothing: the selection
    // is not deleted for want of something to put in its place.
    if (const std::optional<QString> pasted = platform_.clipboard.text())
        replaceSelection(*pasted);
}

void CodeWindow::closeWindow() {
    // The closing question is asked by the closing itself, however the window is closed.
    close();
}

void CodeWindow::insertBreak() {
    replaceSelection(html::lineBreak());
}

} // namespace pw
