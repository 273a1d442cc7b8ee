// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/layout/form_layout.h"

#include <QApplication>
#include <QFont>
#include <QWidget>
#include <cmath>

namespace pw {

namespace {

// A null widget falls back to 96 dots per inch, so conversions still work before a widget exists.
int dpiX(const QWidget* widget) {
    return widget ? widget->logicalDpiX() : 96;
}
int dpiY(const QWidget* widget) {
    return widget ? widget->logicalDpiY() : 96;
}

// Rounds to the nearest whole number, with halves away from zero: 375 twips at 120 DPI gives
// 375*120/1440 = 31.25, so 31 pixels.
int scale(int value, int numerator, int denominator) {
    return int(std::lround(double(value) * numerator / denominator));
}

} // namespace

int twipsToPixelsX(const QWidget* widget, int twips) {
    return scale(twips, dpiX(widget), 1440);
}
int twipsToPixelsY(const QWidget* widget, int twips) {
    return scale(twips, dpiY(widget), 1440);
}
// Rounding in both directions means a round trip through pixels can differ from the starting twips
// by a few twips.
int pixelsToTwipsX(const QWidget* widget, int pixels) {
    return scale(pixels, 1440, dpiX(widget));
}
int pixelsToTwipsY(const QWidget* widget, int pixels) {
    return scale(pixels, 1440, dpiY(widget));
}

// Each edge is converted on its own, using the DPI of the widget being placed.
void placeInTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(twipsToPixelsX(widget, left), twipsToPixelsY(widget, top),
                        twipsToPixelsX(widget, width), twipsToPixelsY(widget, height));
}

// Starts from the application font, so its other attributes carry over; a size of zero or below
// keeps that font's size.
QFont sansFont(double points) {
    QFont font = QApplication::font();
    font.setStyleHint(QFont::SansSerif);
    font.setFamilies({QStringLiteral("sans-serif")});
    if (points > 0)
        font.setPointSizeF(points);
    return font;
}

// Links each neighbouring pair in turn; a list of fewer than two widgets changes nothing.
void chainTabOrder(const QList<QWidget*>& widgets) {
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

} // namespace pw
