// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for start-up: an empty QMainWindow of the page details window's size, linked to Qt
// Widgets alone, shown the same way and timed by the same watcher. With --label the window
// shows one line of text, so the floor includes starting the font system, which any window
// with text pays and an empty one does not.

#include "show_watcher.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstring>

int main(int argc, char** argv) {
    pw::bench::markMain();
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.resize(804, 394); // 12060 x 5910 twips at 96 dpi
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0)
        window.setCentralWidget(new QLabel(QStringLiteral("Title of the page:")));
    window.show();
    return QApplication::exec();
}
