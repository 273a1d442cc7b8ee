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
QRect tablePlace(const QWidget* widget, const ControlSpec& row) {
    return {twipsToPixelsX(widget, row.left), twipsToPixelsY(widget, row.top),
            twipsToPixelsX(widget, row.width), twipsToPixelsY(widget, row.height)};
}

// How far two rectangles reach into each other; 0 when they do not. A table may overlap two
// rows by a pixel (a label's empty edge under its box), and a caption grown along such an edge
// reaches no further in; the built form must not overlap them any deeper.
int overlapDepth(const QRect& a, const QRect& b) {
    const QRect overlap = a & b;
    return overlap.isEmpty() ? 0 : qMin(overlap.width(), overlap.height());
}

} // namespace

QStringList formProblems(const QWidget* window, const FormSpec& spec) {
    QStringList problems;
    QList<const QWidget*> controls;
    QList<QRect> places;
    QList<const QWidget*> focusable;
    for (const ControlSpec& row : spec.controls) {
        const auto* widget = window->findChild<QWidget*>(QLatin1String(row.name));
        if (!widget) {
            problems << QStringLiteral("%1 is missing").arg(QLatin1String(row.name));
            continue;
        }
        controls << widget;
        places << tablePlace(widget, row);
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
                overlapDepth(places[i], places[j]))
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
