// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/search_text.h"

#include "gui/editor/qsci.h"

#include <QByteArray>

namespace pw {

namespace {

using Sci = QsciScintillaBase;

long send(const QsciScintilla& editor, unsigned int message, unsigned long w = 0, long l = 0) {
    return editor.SendScintilla(message, w, l);
}

void setSearchFlags(QsciScintilla& editor, const SearchQuery& query) {
    send(editor, Sci::SCI_SETSEARCHFLAGS,
         (query.matchCase ? Sci::SCFIND_MATCHCASE : 0) |
             (query.wholeWord ? Sci::SCFIND_WHOLEWORD : 0));
}

// Searches the bytes between from and to (backwards when from > to); the match's start, or -1.
long searchRange(QsciScintilla& editor, const QByteArray& bytes, long from, long to) {
    send(editor, Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), to);
    return editor.SendScintilla(Sci::SCI_SEARCHINTARGET, static_cast<uintptr_t>(bytes.size()),
                                bytes.constData());
}

void selectTarget(QsciScintilla& editor, bool caretAtEnd) {
    const long start = send(editor, Sci::SCI_GETTARGETSTART);
    const long end = send(editor, Sci::SCI_GETTARGETEND);
    // Searching backwards leaves the caret at the match's start, where the next search
    // backwards goes on from.
    if (caretAtEnd)
        send(editor, Sci::SCI_SETSEL, static_cast<unsigned long>(start), end);
    else
        send(editor, Sci::SCI_SETSEL, static_cast<unsigned long>(end), start);
    send(editor, Sci::SCI_SCROLLRANGE, static_cast<unsigned long>(start), end);
}

} // namespace

SearchOutcome findInEditor(QsciScintilla& editor, const SearchQuery& query) {
    const QByteArray bytes = query.text.toUtf8();
    if (bytes.isEmpty())
        return SearchOutcome::NotFound;
    setSearchFlags(editor, query);
    const long length = send(editor, Sci::SCI_GETLENGTH);
    const long from = query.forward ? send(editor, Sci::SCI_GETSELECTIONEND)
                                    : send(editor, Sci::SCI_GETSELECTIONSTART);
    SearchOutcome outcome = SearchOutcome::Found;
    long found = searchRange(editor, bytes, from, query.forward ? length : 0);
    if (found < 0) {
        outcome = SearchOutcome::Wrapped;
        found = searchRange(editor, bytes, query.forward ? 0 : length, query.forward ? length : 0);
    }
    if (found < 0)
        return SearchOutcome::NotFound;
    selectTarget(editor, query.forward);
    return outcome;
}

ReplaceOutcome replaceSelectedMatch(QsciScintilla& editor, const SearchQuery& query,
                                    const QString& replacement) {
    const QByteArray bytes = query.text.toUtf8();
    if (bytes.isEmpty())
        return {};
    setSearchFlags(editor, query);
    const long start = send(editor, Sci::SCI_GETSELECTIONSTART);
    const long end = send(editor, Sci::SCI_GETSELECTIONEND);
    bool replaced = false;
    if (start != end && searchRange(editor, bytes, start, end) == start &&
        send(editor, Sci::SCI_GETTARGETEND) == end) {
        const QByteArray with = replacement.toUtf8();
        editor.SendScintilla(Sci::SCI_REPLACETARGET, static_cast<uintptr_t>(with.size()),
                             with.constData());
        // The next search starts after the replacement, so a replacement that contains the
        // text it replaced is not found again.
        const long after = send(editor, Sci::SCI_GETTARGETEND);
        send(editor, Sci::SCI_SETSEL, static_cast<unsigned long>(after), after);
        replaced = true;
    }
    SearchQuery next = query;
    next.forward = true;
    return {replaced, findInEditor(editor, next)};
}

int replaceAll(QsciScintilla& editor, const SearchQuery& query, const QString& replacement) {
    const QByteArray bytes = query.text.toUtf8();
    if (bytes.isEmpty())
        return 0;
    const QByteArray with = replacement.toUtf8();
    setSearchFlags(editor, query);
    int count = 0;
    long position = 0;
    send(editor, Sci::SCI_BEGINUNDOACTION);
    while (searchRange(editor, bytes, position, send(editor, Sci::SCI_GETLENGTH)) >= 0) {
        editor.SendScintilla(Sci::SCI_REPLACETARGET, static_cast<uintptr_t>(with.size()),
                             with.constData());
        position = send(editor, Sci::SCI_GETTARGETEND);
        ++count;
    }
    send(editor, Sci::SCI_ENDUNDOACTION);
    if (count > 0)
        send(editor, Sci::SCI_GOTOPOS, static_cast<unsigned long>(position));
    return count;
}

int lineCount(const QsciScintilla& editor) {
    return static_cast<int>(qMax(1L, send(editor, Sci::SCI_GETLINECOUNT)));
}

void goToLine(QsciScintilla& editor, int line) {
    const int target = qBound(1, line, lineCount(editor)) - 1;
    send(editor, Sci::SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<unsigned long>(target));
    send(editor, Sci::SCI_GOTOLINE, static_cast<unsigned long>(target));
}

} // namespace pw
