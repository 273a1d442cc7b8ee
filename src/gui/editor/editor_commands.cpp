// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/editor_commands.h"

#include "gui/editor/qsci.h"
#include "gui/editor/search_dialogs.h"

#include <QAction>
#include <QKeyEvent>

namespace pw {

namespace {

using Sci = QsciScintillaBase;

QString wrappedText(bool forward) {
    return forward ? EditorCommands::tr("Passed the end of the text; continued from the start.")
                   : EditorCommands::tr("Passed the start of the text; continued from the end.");
}

} // namespace

EditorCommands::EditorCommands(Platform& platform, QsciScintilla& editor, QWidget* window)
    : QObject(window), platform_(platform), editor_(editor), window_(window) {
    undo_ = makeAction("mnuEditUndo", tr("&Undo"), {QKeySequence(Qt::CTRL | Qt::Key_Z)},
                       &EditorCommands::undo);
    redo_ = makeAction(
        "mnuEditRedo", tr("&Redo"),
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
        &EditorCommands::redo);
    selectAll_ = makeAction("mnuEditSelectAll", tr("Select &All"),
                            {QKeySequence(Qt::CTRL | Qt::Key_A)}, &EditorCommands::selectAll);
    find_ = makeAction("mnuEditFind", tr("&Find ..."), {QKeySequence(Qt::CTRL | Qt::Key_F)},
                       &EditorCommands::find);
    findNext_ = makeAction("mnuEditFindNext", tr("Find &Next"), {QKeySequence(Qt::Key_F3)},
                           &EditorCommands::findNext);
    findPrevious_ =
        makeAction("mnuEditFindPrevious", tr("Find Pre&vious"),
                   {QKeySequence(Qt::SHIFT | Qt::Key_F3)}, &EditorCommands::findPrevious);
    replace_ = makeAction("mnuEditReplace", tr("Rep&lace ..."),
                          {QKeySequence(Qt::CTRL | Qt::Key_H)}, &EditorCommands::replace);
    goToLine_ = makeAction("mnuEditGoToLine", tr("&Go to Line ..."),
                           {QKeySequence(Qt::CTRL | Qt::Key_G)}, &EditorCommands::goToLine);
    separator();
    separator();
    window_->addActions(editMenuActions());
    giveKeysTo(editMenuActions());

    // Each notification is answered from Scintilla's own state in constant time: nothing
    // here walks the text, so a large page types as fast with the actions as without.
    // The code editor reports a change before it is made (the only report that is cheap in a
    // large text), so the undo state is read once the change has been made, once per batch.
    connect(&editor_, &QsciScintillaBase::SCN_MODIFIED, this, [this] {
        if (updateQueued_)
            return;
        updateQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                updateQueued_ = false;
                updateActions();
            },
            Qt::QueuedConnection);
    });
    connect(&editor_, &QsciScintillaBase::SCN_SAVEPOINTLEFT, this, &EditorCommands::updateActions);
    connect(&editor_, &QsciScintillaBase::SCN_SAVEPOINTREACHED, this,
            &EditorCommands::updateActions);
    editor_.installEventFilter(this);
    updateActions();
}

QAction* EditorCommands::makeAction(const char* name, const QString& caption,
                                    const QList<QKeySequence>& shortcuts,
                                    void (EditorCommands::*slot)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(shortcuts);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

QAction* EditorCommands::separator() {
    auto* action = new QAction(this);
    action->setSeparator(true);
    separators_ << action;
    return action;
}

QList<QAction*> EditorCommands::editMenuActions() const {
    return {undo_,    redo_,    separators_.value(0), selectAll_, find_, findNext_, findPrevious_,
            replace_, goToLine_};
}

QList<QAction*> EditorCommands::contextMenuActions() const {
    return {undo_, redo_, separators_.value(1), selectAll_, find_, replace_, goToLine_};
}

void EditorCommands::updateActions() {
    undo_->setEnabled(editor_.SendScintilla(Sci::SCI_CANUNDO) != 0);
    redo_->setEnabled(editor_.SendScintilla(Sci::SCI_CANREDO) != 0);
    selectAll_->setEnabled(editor_.SendScintilla(Sci::SCI_GETLENGTH) > 0);
    findNext_->setEnabled(!search_.text.isEmpty());
    findPrevious_->setEnabled(!search_.text.isEmpty());
}

bool EditorCommands::eventFilter(QObject* watched, QEvent* event) {
    // Scintilla claims the keys of its own key map (Ctrl+Z, Ctrl+Y, Ctrl+A...) before Qt looks
    // for a shortcut; declining the claim for the actions' keys lets the actions have them.
    if (watched == &editor_ && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QPointer<QAction>& action : std::as_const(keyOwners_))
            if (action && action->isEnabled() && action->shortcuts().contains(pressed))
                return true;
    }
    return QObject::eventFilter(watched, event);
}

void EditorCommands::giveKeysTo(const QList<QAction*>& actions) {
    for (QAction* action : actions)
        keyOwners_ << action;
}

void EditorCommands::undo() {
    editor_.SendScintilla(Sci::SCI_UNDO);
    updateActions();
}

void EditorCommands::redo() {
    editor_.SendScintilla(Sci::SCI_REDO);
    updateActions();
}

void EditorCommands::selectAll() {
    editor_.SendScintilla(Sci::SCI_SELECTALL);
}

QString EditorCommands::notFoundText() const {
    return tr("Cannot find \"%1\".").arg(search_.text);
}

void EditorCommands::search(bool forward) {
    SearchQuery query = search_;
    query.forward = forward;
    switch (findInEditor(editor_, query)) {
    case SearchOutcome::Found:
        break;
    case SearchOutcome::Wrapped:
        Q_EMIT notice(wrappedText(forward));
        break;
    case SearchOutcome::NotFound:
        platform_.messages.show(window_, Message::ok(notFoundText(), tr("Find")));
        break;
    }
}

void EditorCommands::find() {
    FindDialog dialog(search_, window_);
    const std::optional<SearchQuery> query = dialog.ask();
    if (!query)
        return;
    search_ = *query;
    updateActions();
    search(search_.forward);
}

void EditorCommands::findNext() {
    if (!search_.text.isEmpty())
        search(true);
}

void EditorCommands::findPrevious() {
    if (!search_.text.isEmpty())
        search(false);
}

void EditorCommands::replace() {
    ReplaceDialog dialog(search_, replacement_, window_);
    // Each button keeps what it acted with, so Find Next repeats it once the dialog is gone.
    const auto take = [&] {
        search_ = dialog.query();
        replacement_ = dialog.replacement();
        updateActions();
    };
    connect(&dialog, &ReplaceDialog::findNextClicked, this, [&] {
        take();
        switch (findInEditor(editor_, search_)) {
        case SearchOutcome::Found:
            dialog.setNotice(QString());
            break;
        case SearchOutcome::Wrapped:
            dialog.setNotice(wrappedText(true));
            break;
        case SearchOutcome::NotFound:
            dialog.setNotice(notFoundText());
            break;
        }
    });
    connect(&dialog, &ReplaceDialog::replaceClicked, this, [&] {
        take();
        const ReplaceOutcome outcome = replaceSelectedMatch(editor_, search_, replacement_);
        dialog.setNotice(outcome.next == SearchOutcome::NotFound  ? notFoundText()
                         : outcome.next == SearchOutcome::Wrapped ? wrappedText(true)
                                                                  : QString());
    });
    connect(&dialog, &ReplaceDialog::replaceAllClicked, this, [&] {
        take();
        const int count = replaceAll(editor_, search_, replacement_);
        dialog.setNotice(count == 0 ? notFoundText() : tr("%n replaced.", "", count));
    });
    dialog.run();
}

void EditorCommands::goToLine() {
    const int current =
        static_cast<int>(editor_.SendScintilla(
            Sci::SCI_LINEFROMPOSITION,
            static_cast<unsigned long>(editor_.SendScintilla(Sci::SCI_GETCURRENTPOS)))) +
        1;
    GoToLineDialog dialog(platform_, current, lineCount(editor_), window_);
    if (const std::optional<int> line = dialog.ask())
        pw::goToLine(editor_, *line);
}

} // namespace pw
