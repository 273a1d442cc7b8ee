#pragma once

#include <QString>

class QWidget;
class QFont;

namespace pw {

// The application title: message boxes without a title of their own carry it.
inline QString appTitle() { return QStringLiteral("Pagewright"); }

// "Pagewright - Untitled", or "Pagewright - " followed by the file name.
QString windowTitleFor(const QString& fileName);
inline QString untitledWindowTitle() { return QStringLiteral("Pagewright - Untitled"); }

// Window and control sizes are laid out in twips (1/1440 inch); the screen's logical DPI turns
// them into pixels, so the windows keep their proportions on high-DPI screens.
int twipsToPixelsX(const QWidget* widget, int twips);
int twipsToPixelsY(const QWidget* widget, int twips);
int pixelsToTwipsX(const QWidget* widget, int pixels);
int pixelsToTwipsY(const QWidget* widget, int pixels);
void placeInTwips(QWidget* widget, int left, int top, int width, int height);
void resizeClientInTwips(QWidget* window, int width, int height);

// The system's sans-serif font at a point size; 0 keeps the application's default size.
QFont sansFont(double points = 0);

// The file error message, shared by both main windows.
inline QString fileErrorText() { return QStringLiteral("There was a file error."); }
inline QString fileErrorTitle() { return QStringLiteral("File Error"); }

} // namespace pw
