// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>
#include <QPointer>
#include <vector>

namespace pw {

class CodeEditor;

// Registers the code editor's accessible with Qt; the first call does it, later ones nothing.
// Must run after Scintilla has registered its own, so it is called from the editor's
// constructor.
void installCodeEditorAccessible();

// The code editor as screen readers see it: its name, an editable text, its text and its caret
// in UTF-16 offsets. An offset is found through an index of each line's first offset, built as
// far as it is needed and cut back to the line an edit touched, so neither the caret of a
// large page nor a keystroke walks the text from its start.
class CodeEditorAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit CodeEditorAccessible(CodeEditor* editor);
    ~CodeEditorAccessible() override;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // The UTF-16 offset of a byte position, and back.
    int offsetOf(long position) const;
    long positionOf(int offset) const;

private:
    CodeEditor* editor() const;
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    // Makes sure the index reaches line.
    void indexUpTo(long line) const;

    QMetaObject::Connection edits_;
    // lineOffsets_[n]: the UTF-16 offset at which line n starts.
    mutable std::vector<int> lineOffsets_;
};

} // namespace pw
