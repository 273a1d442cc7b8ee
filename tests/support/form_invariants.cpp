#include "support/form_invariants.h"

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

} // namespace

QStringList formProblems(const QWidget* window, const FormSpec& spec) {
    QStringList problems;
    QList<const QWidget*> controls;
    QList<const QWidget*> focusable;
    for (const ControlSpec& row : spec.controls) {
        const auto* widget = window->findChild<QWidget*>(QLatin1String(row.name));
        if (!widget) {
            problems << QStringLiteral("%1 is missing").arg(QLatin1String(row.name));
            continue;
        }
        controls << widget;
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
            if (controls[i]->geometry().intersects(controls[j]->geometry()))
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
