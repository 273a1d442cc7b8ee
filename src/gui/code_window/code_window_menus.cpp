// The code window's menus, and the commands of its Edit and Insert HTML menus.

#include "core/html/fragments.h"
#include "gui/code_window/code_window.h"
#include "gui/dialogs/insert_dialogs.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace pw {

// An insert dialog is built for one use, modal over the window, and puts its fragment in place
// of the window's selection.
template <class Dialog> void CodeWindow::insertFragment() {
    struct Target final : InsertTarget {
        explicit Target(CodeWindow& owner) : window(owner) {}
        void replaceSelection(const QString& text) override { window.replaceSelection(text); }
        CodeWindow& window;
    } target(*this);
    Dialog dialog(platform_, target, this);
    dialog.exec();
}

QAction* CodeWindow::addCommand(QMenu* menu, const char* name, const QString& caption,
                                const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    return action;
}

void CodeWindow::buildMenus() {
    QMenu* file = menuBar_->addMenu(tr("&File HTML"));
    file->setObjectName(QStringLiteral("mnuHTMLFile"));
    connect(addCommand(file, "mnuHTMLFileItem0", tr("&New HTML"), QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, &CodeWindow::newFile);
    connect(addCommand(file, "mnuHTMLFileItem1", tr("&Open HTML ..."),
                       QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, &CodeWindow::openFile);
    connect(addCommand(file, "mnuHTMLFileItem2", tr("&Save HTML"), QKeySequence()),
            &QAction::triggered, this, &CodeWindow::saveFile);
    connect(addCommand(file, "mnuHTMLFileItem3", tr("Save &As HTML ..."),
                       QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, &CodeWindow::saveFileAs);
    connect(addCommand(file, "mnuHTMLFileItem4", tr("&Print HTML ..."),
                       QKeySequence(Qt::CTRL | Qt::Key_P)),
            &QAction::triggered, this, &CodeWindow::printFile);
    connect(addCommand(file, "mnuHTMLFileItem5", tr("Close"), QKeySequence()),
            &QAction::triggered, this, &CodeWindow::close);

    QMenu* edit = menuBar_->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    QAction* cutAction =
        addCommand(edit, "mnuEditItem0", tr("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(cutAction, &QAction::triggered, this, &CodeWindow::cut);
    QAction* copyAction =
        addCommand(edit, "mnuEditItem1", tr("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(copyAction, &QAction::triggered, this, &CodeWindow::copy);
    QAction* pasteAction =
        addCommand(edit, "mnuEditItem2", tr("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    connect(pasteAction, &QAction::triggered, this, &CodeWindow::paste);
    editActions_ = {cutAction, copyAction, pasteAction};

    QMenu* insert = menuBar_->addMenu(tr("Insert HTML"));
    insert->setObjectName(QStringLiteral("mnuCode"));
    connect(addCommand(insert, "mnuInsertItem0", tr("Insert &Text ..."), QKeySequence()),
            &QAction::triggered, this, &CodeWindow::insertFragment<frmText>);
    connect(addCommand(insert, "mnuInsertItem1", tr("Insert &HyperLink ..."), QKeySequence()),
            &QAction::triggered, this, &CodeWindow::insertFragment<frmHyperlink>);
    connect(addCommand(insert, "mnuInsertItem2", tr("Insert &PictureLink ..."), QKeySequence()),
            &QAction::triggered, this, &CodeWindow::insertFragment<frmPicturelink>);
    connect(addCommand(insert, "mnuInsertItem3", tr("Insert &EmailLink ..."), QKeySequence()),
            &QAction::triggered, this, &CodeWindow::insertFragment<frmEMaillink>);
    connect(addCommand(insert, "mnuInsertItem4", tr("Insert &Break"), QKeySequence()),
            &QAction::triggered, this, &CodeWindow::insertBreak);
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

void CodeWindow::insertBreak() {
    replaceSelection(html::lineBreak());
}

} // namespace pw
