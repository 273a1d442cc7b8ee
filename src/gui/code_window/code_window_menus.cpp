// SPDX-License-Identifier: GPL-3.0-or-later
// The code window's menus, and the commands of its Edit and Insert HTML menus.

#include "core/html/fragments.h"
#include "core/text/editor_text.h"
#include "gui/code_window/code_window.h"
#include "gui/dialogs/insert_dialog.h"
#include "gui/editor/code_editor.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <memory>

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
    // The commands beyond the menus' own come after a separator at their end.
    QMenu* fileMenu = menuBar_->actions().constLast()->menu();
    fileMenu->addSeparator();
    QAction* view = fileMenu->addAction(tr("&View in Browser"));
    view->setObjectName(QStringLiteral("mnuHTMLFileViewInBrowser"));
    view->setShortcut(QKeySequence(Qt::Key_F5));
    connect(view, &QAction::triggered, this, &CodeWindow::viewInBrowser);
    editActions_ = addMenu(
        "mnuEdit", QT_TR_NOOP("&Edit"),
        {{"mnuEditItem0", QT_TR_NOOP("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X), &CodeWindow::cut},
         {"mnuEditItem1", QT_TR_NOOP("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
          &CodeWindow::copy},
         {"mnuEditItem2", QT_TR_NOOP("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
          &CodeWindow::paste}});
    QMenu* editMenu = menuBar_->actions().constLast()->menu();
    editMenu->addSeparator();
    editMenu->addActions(commands_->editMenuActions());
    const QList<QAction*> insertActions = addMenu("mnuCode", QT_TR_NOOP("Insert HTML"),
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
    // Scintilla's key map gives way to the window's own keys while the editor has the focus.
    commands_->giveKeysTo(editActions_ + QList<QAction*>{view});

    // The context menu: the Edit menu's commands, then the Insert HTML ones.
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    auto* secondSeparator = new QAction(this);
    secondSeparator->setSeparator(true);
    editor_->addActions(editActions_);
    editor_->addAction(separator);
    editor_->addActions(commands_->contextMenuActions());
    editor_->addAction(secondSeparator);
    editor_->addActions(insertActions);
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

void CodeWindow::viewInBrowser() {
    if (!preview_)
        preview_ = std::make_unique<BrowserPreview>(platform_, this);
    // The browser gets the bytes Save would write. A character the file's encoding cannot
    // hold is no question here: the copy is written as UTF-8.
    TextFormat format = format_;
    const bool utf8 =
        format.encoding == FileEncoding::Utf8 || format.encoding == FileEncoding::Utf8Bom;
    if (!utf8 && !canEncode(QString::fromUtf8(editor_->bytes()), format))
        format = TextFormat{FileEncoding::Utf8, {}, format.lineEnd, format.endedWithLineEnd};
    const QByteArrayView text = editor_->bytes();
    const LineEnd finalLineEnd = finalLineEnd_;
    preview_->show(fileName_, isModified(), [text, format, finalLineEnd]() -> BytesSource {
        auto bytes = std::make_shared<EditorFileBytes>(text, format, finalLineEnd);
        return [bytes] { return bytes->next(); };
    });
}

} // namespace pw
