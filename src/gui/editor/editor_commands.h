// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/editor/search_text.h"
#include "gui/platform/platform.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QsciScintilla;
class QWidget;

namespace pw {

// The editor's own commands beside Cut, Copy and Paste: Undo, Redo, Select All, Find, Find
// Next, Find Previous, Replace and Go to Line. It owns one action for each, enabled only when
// the command can act, and keeps them on the window so that their shortcuts work while the
// editor has the focus (Scintilla's own key map gives way to them).
class EditorCommands : public QObject {
    Q_OBJECT
public:
    EditorCommands(Platform& platform, QsciScintilla& editor, QWidget* window);

    // For the end of the Edit menu, separators included.
    QList<QAction*> editMenuActions() const;
    // For the editor's context menu, separators included. Their access keys differ from each
    // other's and from the Insert HTML items' (T, H, P, E, B), which share that menu.
    QList<QAction*> contextMenuActions() const;

    // Lets the window's own actions (Cut, Copy, Paste, View in Browser) have their keys
    // while the editor has the focus, as these commands' actions do.
    void giveKeysTo(const QList<QAction*>& actions);

    // The last search, which Find Next and Find Previous repeat.
    const SearchQuery& lastSearch() const { return search_; }

public Q_SLOTS:
    // Reads the undo state and the text's length again. Called on every change Scintilla
    // reports; the window calls it too after it gave the editor a new document or emptied
    // the undo history, which Scintilla does not report.
    void updateActions();

    void undo();
    void redo();
    void selectAll();
    void find();
    void findNext();
    void findPrevious();
    void replace();
    void goToLine();

Q_SIGNALS:
    // A short remark on the last search (it went on from the other end of the text), for the
    // window's status line: it asks nothing of the user.
    void notice(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* makeAction(const char* name, const QString& caption,
                        const QList<QKeySequence>& shortcuts, void (EditorCommands::*slot)());
    QAction* separator();
    void search(bool forward);
    QString notFoundText() const;

    Platform& platform_;
    QsciScintilla& editor_;
    QWidget* window_;
    SearchQuery search_;
    QString replacement_;
    QAction* undo_;
    QAction* redo_;
    QAction* selectAll_;
    QAction* find_;
    QAction* findNext_;
    QAction* findPrevious_;
    QAction* replace_;
    QAction* goToLine_;
    QList<QAction*> separators_;
    bool updateQueued_ = false;
    QList<QPointer<QAction>> keyOwners_; // whose keys Scintilla's key map gives way to
};

} // namespace pw
