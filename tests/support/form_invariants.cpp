// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/form_invariants.h"

#include "gui/layout/form_layout.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace pw::test {

namespace {

QString nameOf(const QWidget* widget) {
    return widget ? widget->objectName() : QStringLiteral("(none)");
}

// The width the caption needs to show all of its text.
int captionWidth(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->sizeHint().width();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
    return 0;
}

// Where the table puts the control, in pixels.
QRect tablePlace(const QWidget* widget, const ControlRow& row) {
    return {twipsToPixelsX(widget, row.left), twipsToPixelsY(widget, row.top),
            twipsToPixelsX(widget, row.width), twipsToPixelsY(widget, row.height)};
}

// How far two rectangles reach into each other; 0 when they do not.
int overlapDepth(const QRect& a, const QRect& b) {
    const QRect overlap = a & b;
    return overlap.isEmpty() ? 0 : qMin(overlap.width(), overlap.height());
}

// How deep the built controls of two rows may overlap. A table may lay two rows over each other
// by an edge of at most 15 twips (a pixel at 96 DPI: a label's empty edge under its box), and a
// caption grown along that edge reaches no further in; a form widened for a large font rounds
// that edge to at most one pixel more. Any other overlap is a fault.
int allowedDepth(const ControlRow& a, const ControlRow& b, const QRect& placeA,
                 const QRect& placeB) {
    const QRect twipsA(a.left, a.top, a.width, a.height);
    const QRect twipsB(b.left, b.top, b.width, b.height);
    return overlapDepth(twipsA, twipsB) <= 15 ? overlapDepth(placeA, placeB) + 1 : 0;
}

} // namespace

QStringList formProblems(const QWidget* window, const FormTable& table) {
    QStringList problems;
    QList<const QWidget*> controls;
    QList<QRect> places;
    QList<const ControlRow*> rows;
    QList<const QWidget*> focusable;
    for (const ControlRow& row : table.controls) {
        const auto* widget = window->findChild<QWidget*>(QLatin1String(row.name));
        if (!widget) {
            problems << QStringLiteral("%1 is missing").arg(QLatin1String(row.name));
            continue;
        }
        controls << widget;
        places << tablePlace(widget, row);
        rows << &row;
        if (row.kind != ControlKind::Label)
            focusable << widget;
    }
    for (const QWidget* widget : controls) {
        if (!widget->parentWidget()->rect().contains(widget->geometry()))
            problems << QStringLiteral("%1 lies outside the client area").arg(nameOf(widget));
        if (captionWidth(widget) > widget->width())
            problems << QStringLiteral("%1's caption is cut (%2 of %3 pixels shown)")
                            .arg(nameOf(widget))
                            .arg(widget->width())
                            .arg(captionWidth(widget));
    }
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            if (overlapDepth(controls[i]->geometry(), controls[j]->geometry()) >
                allowedDepth(*rows[i], *rows[j], places[i], places[j]))
                problems << QStringLiteral("%1 overlaps %2")
                                .arg(nameOf(controls[i]), nameOf(controls[j]));
    for (qsizetype i = 1; i < focusable.size(); ++i) {
        const QWidget* next = focusable[i - 1]->nextInFocusChain();
        while (next && next != focusable[i] && !focusable.contains(next) &&
               next != focusable.first())
            next = next->nextInFocusChain();
        if (next != focusable[i])
            problems << QStringLiteral("Tab goes from %1 to %2, not to %3")
                            .arg(nameOf(focusable[i - 1]), nameOf(next), nameOf(focusable[i]));
    }
    return problems;
}

} // namespace pw::test
