// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QsciScintilla;

// Find, replace and go to line on the editor's own bytes, through Scintilla's search: a large
// page is never copied into a string to be searched.
namespace pw {

struct SearchQuery {
    QString text;
    bool matchCase = false;
    bool wholeWord = false;
    bool forward = true;
};

enum class SearchOutcome {
    Found,    // selected, after the caret (before it, searching backwards)
    Wrapped,  // selected, after going on from the other end of the text
    NotFound, // the selection is left as it was
};

// Selects the next match from the selection onwards (backwards: before it) and scrolls it into
// view; at the end (the start) of the text the search goes on from the other end once.
SearchOutcome findInEditor(QsciScintilla& editor, const SearchQuery& query);

struct ReplaceOutcome {
    bool replaced = false;
    SearchOutcome next = SearchOutcome::NotFound; // of the search for the next match
};

// Replaces the selection when it is a match of the query (so Replace never replaces what the
// user selected by hand), then finds the next match forwards.
ReplaceOutcome replaceSelectedMatch(QsciScintilla& editor, const SearchQuery& query,
                                    const QString& replacement);

// Replaces every match in the text as one undo step; returns how many. The caret ends after
// the last replacement.
int replaceAll(QsciScintilla& editor, const SearchQuery& query, const QString& replacement);

// The number of lines, at least 1.
int lineCount(const QsciScintilla& editor);

// Puts the caret at the start of line (1 is the first line) and scrolls the line into view.
void goToLine(QsciScintilla& editor, int line);

} // namespace pw
