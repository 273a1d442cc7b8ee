// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/layout/form.h"

#include "gui/layout/form_layout.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>

namespace pw {

namespace {

double mostCommonPoints(const FormTable& table) {
    QMap<double, int> uses;
    for (const ControlRow& row : table.controls)
        ++uses[row.points];
    double common = 0;
    int most = 0;
    for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            common = it.key();
        }
    }
    return common;
}

QWidget* create(QWidget* client, const ControlRow& row, const QString& caption) {
    switch (row.kind) {
    case ControlKind::Label:
        return new QLabel(caption, client);
    case ControlKind::Box:
        return new QLineEdit(client); // its caption is its accessible name, not a text
    case ControlKind::Button:
        break;
    }
    return new QPushButton(caption, client);
}

constexpr int kCaptionGapTwips = 60;

// The room a caption needs beyond its text: a button's frame and padding, a box's frame.
constexpr int kButtonPadding = 8;
constexpr int kBoxFrame = 6;

// The width a caption needs; 0 for a box.
int captionWidth(const QWidget* widget) {
    const QFontMetrics metrics = widget->fontMetrics();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return metrics.size(Qt::TextShowMnemonic, label->text()).width();
    if (const auto* button = qobject_cast<const QPushButton*>(widget))
        return metrics.size(Qt::TextShowMnemonic, button->text()).width() + kButtonPadding;
    return 0;
}

// Grows a caption that its font would cut, measuring with the font's metrics (one set per
// font) rather than asking every label for its size hint. It stops short of the box to its
// right, which a small gap keeps it from touching.
void fitCaption(QLabel* caption, const QFontMetrics& metrics) {
    const int gap = twipsToPixelsX(caption, kCaptionGapTwips);
    int width = metrics.size(Qt::TextShowMnemonic, caption->text()).width();
    const QWidget* buddy = caption->buddy();
    if (buddy && buddy->x() > caption->x())
        width = qMin(width, buddy->x() - caption->x() - gap);
    if (width > caption->width())
        caption->resize(width, caption->height());
}

} // namespace

Form Form::build(QWidget* client, const FormTable& table) {
    Form form;
    const double common = mostCommonPoints(table);
    client->setFont(sansFont(common));
    QMap<double, QFont> fonts;
    fonts.insert(common, client->font());

    QLabel* pendingBuddy = nullptr;
    QList<QLabel*> captions;
    for (const ControlRow& row : table.controls) {
        const QString caption =
            row.caption ? QCoreApplication::translate(table.context, row.caption) : QString();
        QWidget* widget = create(client, row, caption);
        widget->setObjectName(QLatin1String(row.name));
        if (row.points != common) {
            auto font = fonts.find(row.points);
            if (font == fonts.end())
                font = fonts.insert(row.points, sansFont(row.points));
            widget->setFont(*font);
        }
        placeInTwips(widget, row.left, row.top, row.width, row.height);
        if (row.kind == ControlKind::Box && !caption.isEmpty())
            widget->setAccessibleName(caption);
        if (pendingBuddy) {
            pendingBuddy->setBuddy(widget);
            pendingBuddy->setAccessibleName(widget->accessibleName());
        }
        pendingBuddy = nullptr;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            captions.append(label);
            if (caption.contains(QLatin1Char('&')))
                pendingBuddy = label;
        } else {
            form.tabOrder_.append(widget);
        }
        form.controls_.insert(QLatin1String(row.name), widget);
    }
    chainTabOrder(form.tabOrder_);
    form.stretchToFit(table);

    QMap<double, QFontMetrics> metrics;
    for (QLabel* caption : captions) {
        const double points = caption->font().pointSizeF();
        auto found = metrics.find(points);
        if (found == metrics.end())
            found = metrics.insert(points, QFontMetrics(caption->font()));
        fitCaption(caption, *found);
    }
    return form;
}

void Form::stretchToFit(const FormTable& table) {
    for (const ControlRow& row : table.controls) {
        const QWidget* widget = control(row.name);
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            // A caption may grow up to the box it names, no further.
            const QWidget* buddy = label->buddy();
            if (!buddy || buddy->x() <= label->x())
                continue;
            const int room = buddy->x() - label->x() - twipsToPixelsX(label, kCaptionGapTwips);
            stretchX_ = qMax(stretchX_, double(captionWidth(label)) / qMax(room, 1));
        } else if (qobject_cast<const QPushButton*>(widget)) {
            stretchX_ = qMax(stretchX_, double(captionWidth(widget)) / widget->width());
        }
        const int textHeight =
            widget->fontMetrics().height() + (qobject_cast<const QLabel*>(widget) ? 0 : kBoxFrame);
        stretchY_ = qMax(stretchY_, double(textHeight) / widget->height());
    }
    if (stretchX_ == 1 && stretchY_ == 1)
        return;
    for (const ControlRow& row : table.controls)
        placeInTwips(control(row.name), int(row.left * stretchX_), int(row.top * stretchY_),
                     int(row.width * stretchX_ + 0.5), int(row.height * stretchY_ + 0.5));
}

QSize Form::clientSize(const QWidget* window, int widthTwips, int heightTwips) const {
    return {twipsToPixelsX(window, int(widthTwips * stretchX_ + 0.5)),
            twipsToPixelsY(window, int(heightTwips * stretchY_ + 0.5))};
}

QWidget* Form::control(const char* name) const {
    QWidget* widget = controls_.value(QLatin1String(name));
    Q_ASSERT_X(widget, "Form", name);
    return widget;
}

QLabel* Form::label(const char* name) const {
    return qobject_cast<QLabel*>(control(name));
}

QLineEdit* Form::box(const char* name) const {
    return qobject_cast<QLineEdit*>(control(name));
}

QPushButton* Form::button(const char* name) const {
    return qobject_cast<QPushButton*>(control(name));
}

} // namespace pw
