// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QSize>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace pw {

// A form's controls as data: one row per control, in tab order. The rows are the whole
// layout; one builder turns them into widgets, so every form follows the same rules.
enum class ControlKind { Label, Box, Button };

struct ControlRow {
    ControlKind kind;
    const char* name; // the object name tests and accessibility find the control by
    // Translated in the form's context. A box shows none: its caption is the name screen
    // readers give it, which says what it holds even where two labels read the same.
    const char* caption;
    int left, top, width, height; // in twips within the form's client area
    double points = 0;            // font size; 0 is the application's default size
};

struct FormTable {
    const char* context; // translation context of the captions and the title
    QList<ControlRow> controls;
};

// The built controls of one form, found by object name.
class Form {
public:
    // Creates the rows' controls on client in the rows' order, which is also the tab order.
    // A label whose caption has an access key becomes the buddy of the row after it, and is
    // named for screen readers as its box is. The most
    // common font of the rows goes on client once, for every control to inherit; the others
    // are set on their controls. Captions that would be cut grow to their text, up to the box
    // to their right.
    static Form build(QWidget* client, const FormTable& table);

    QLabel* label(const char* name) const;
    QLineEdit* box(const char* name) const;
    QPushButton* button(const char* name) const;
    // Every focusable control, in tab order.
    const QList<QWidget*>& tabOrder() const { return tabOrder_; }

    // The client area the form needs, for one laid out as widthTwips x heightTwips at the
    // default font: larger when the user's font made the form grow.
    QSize clientSize(const QWidget* window, int widthTwips, int heightTwips) const;

private:
    QWidget* control(const char* name) const;
    // How much wider and taller than its table the form must be for every caption and text
    // to show at the fonts it got; 1 where the table suffices.
    void stretchToFit(const FormTable& table);

    double stretchX_ = 1;
    double stretchY_ = 1;

    QHash<QString, QWidget*> controls_;
    QList<QWidget*> tabOrder_;
};

} // namespace pw
