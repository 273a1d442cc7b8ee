// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/code_editor_accessible.h"

#include "gui/editor/code_editor.h"

#include <QAccessible>
#include <algorithm>

namespace pw {

namespace {

using Sci = QsciScintillaBase;

// Scintilla 3.x knows these, QScintilla's header names only the second.
constexpr unsigned int kCountCodeUnits = 2715;

QAccessibleInterface* codeEditorFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(CodeEditor::staticMetaObject.className()))
        if (auto* editor = qobject_cast<CodeEditor*>(object))
            return new CodeEditorAccessible(editor);
    return nullptr;
}

} // namespace

void installCodeEditorAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(codeEditorFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

CodeEditorAccessible::CodeEditorAccessible(CodeEditor* editor)
    : QAccessibleWidget(editor, QAccessible::EditableText) {
    // An edit makes the index wrong from its line on; the lines before it stay.
    edits_ = QObject::connect(editor, &QsciScintillaBase::SCN_MODIFIED, editor,
                     [this](int position, int, const char*, int, int, int, int, int, int, int) {
                         const long line = send(Sci::SCI_LINEFROMPOSITION,
                                                static_cast<unsigned long>(position));
                         if (std::size_t(line) + 1 < lineOffsets_.size())
                             lineOffsets_.resize(std::size_t(line) + 1);
                     });
}

CodeEditorAccessible::~CodeEditorAccessible() {
    QObject::disconnect(edits_);
}

CodeEditor* CodeEditorAccessible::editor() const {
    return static_cast<CodeEditor*>(widget());
}

long CodeEditorAccessible::send(unsigned int message, unsigned long wParam, long lParam) const {
    return editor()->SendScintilla(message, wParam, lParam);
}

void* CodeEditorAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString CodeEditorAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return text(0, characterCount());
    return QAccessibleWidget::text(t);
}

QAccessible::State CodeEditorAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !editor()->isReadOnly();
    s.readOnly = editor()->isReadOnly();
    s.multiLine = true;
    s.selectableText = true;
    return s;
}

void CodeEditorAccessible::indexUpTo(long line) const {
    if (lineOffsets_.empty())
        lineOffsets_.push_back(0);
    while (long(lineOffsets_.size()) <= line) {
        const long next = long(lineOffsets_.size());
        const long from = send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(next - 1));
        const long to = send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(next));
        lineOffsets_.push_back(lineOffsets_.back() +
                               int(send(kCountCodeUnits, static_cast<unsigned long>(from), to)));
    }
}

int CodeEditorAccessible::offsetOf(long position) const {
    const long line = send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    indexUpTo(line);
    const long start = send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    return lineOffsets_[std::size_t(line)] +
           int(send(kCountCodeUnits, static_cast<unsigned long>(start), position));
}

long CodeEditorAccessible::positionOf(int offset) const {
    const long lastLine = send(Sci::SCI_GETLINECOUNT) - 1;
    offset = std::clamp(offset, 0, characterCount());
    indexUpTo(lastLine);
    const auto after = std::upper_bound(lineOffsets_.begin(),
                                        lineOffsets_.begin() + lastLine + 1, offset);
    const long line = long(after - lineOffsets_.begin()) - 1;
    const long start = send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    return send(Sci::SCI_POSITIONRELATIVECODEUNITS, static_cast<unsigned long>(start),
                offset - lineOffsets_[std::size_t(line)]);
}

void CodeEditorAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || selectionCount() == 0)
        return;
    *startOffset = offsetOf(send(Sci::SCI_GETSELECTIONSTART));
    *endOffset = offsetOf(send(Sci::SCI_GETSELECTIONEND));
}

int CodeEditorAccessible::selectionCount() const {
    return send(Sci::SCI_GETSELECTIONEND) > send(Sci::SCI_GETSELECTIONSTART) ? 1 : 0;
}

void CodeEditorAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void CodeEditorAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        setCursorPosition(cursorPosition());
}

void CodeEditorAccessible::setSelection(int, int startOffset, int endOffset) {
    send(Sci::SCI_SETSEL, static_cast<unsigned long>(positionOf(startOffset)),
         positionOf(endOffset));
}

int CodeEditorAccessible::cursorPosition() const {
    return offsetOf(send(Sci::SCI_GETCURRENTPOS));
}

void CodeEditorAccessible::setCursorPosition(int position) {
    send(Sci::SCI_GOTOPOS, static_cast<unsigned long>(positionOf(position)));
}

QString CodeEditorAccessible::text(int startOffset, int endOffset) const {
    const long from = positionOf(startOffset);
    const long to = positionOf(endOffset);
    if (to <= from)
        return QString();
    const auto* data = reinterpret_cast<const char*>(
        send(Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), to - from));
    return QString::fromUtf8(data, to - from);
}

int CodeEditorAccessible::characterCount() const {
    return offsetOf(send(Sci::SCI_GETLENGTH));
}

QRect CodeEditorAccessible::characterRect(int offset) const {
    const long position = positionOf(offset);
    const auto x = int(send(Sci::SCI_POINTXFROMPOSITION, 0, position));
    const auto y = int(send(Sci::SCI_POINTYFROMPOSITION, 0, position));
    const long next = send(Sci::SCI_POSITIONAFTER, static_cast<unsigned long>(position));
    const auto width = std::max(1, int(send(Sci::SCI_POINTXFROMPOSITION, 0, next)) - x);
    const auto height = int(send(Sci::SCI_TEXTHEIGHT, 0));
    const QPoint topLeft = editor()->viewport()->mapToGlobal(QPoint(x, y));
    return QRect(topLeft, QSize(width, height));
}

int CodeEditorAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = editor()->viewport()->mapFromGlobal(point);
    const long position = send(Sci::SCI_POSITIONFROMPOINTCLOSE,
                               static_cast<unsigned long>(local.x()), local.y());
    return position < 0 ? -1 : offsetOf(position);
}

void CodeEditorAccessible::scrollToSubstring(int startIndex, int endIndex) {
    send(Sci::SCI_SCROLLRANGE, static_cast<unsigned long>(positionOf(endIndex)),
         positionOf(startIndex));
}

QString CodeEditorAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return QString();
}

} // namespace pw
