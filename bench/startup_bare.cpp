// The floor for start-up: an empty Qt Widgets window of the page details window's size, linked
// to Qt Widgets alone, shown the same way and timed by the same watcher.

#include "show_watcher.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    pw::bench::markMain();
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.resize(804, 394); // 12060 x 5910 twips at 96 dpi
    window.show();
    return QApplication::exec();
}
