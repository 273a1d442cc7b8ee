// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class QWidget;
class QFont;

namespace pw {

// Window and control sizes are laid out in twips (1/1440 inch); the screen's logical DPI turns
// them into pixels, so the windows keep their proportions on high-DPI screens.
int twipsToPixelsX(const QWidget* widget, int twips);
int twipsToPixelsY(const QWidget* widget, int twips);
int pixelsToTwipsX(const QWidget* widget, int pixels);
int pixelsToTwipsY(const QWidget* widget, int pixels);
void placeInTwips(QWidget* widget, int left, int top, int width, int height);

// The system's sans-serif font at a point size; 0 keeps the application's default size.
QFont sansFont(double points = 0);

// Sets the tab order to follow the list.
void chainTabOrder(const QList<QWidget*>& widgets);

} // namespace pw
