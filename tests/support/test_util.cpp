// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_util.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace pw::test {

QByteArray readBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be read ends the whole test run through qFatal, not just the current
    // test.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write is treated like a failed open, and is just as fatal.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A zero-delay single shot fires only when control is back in an event loop, such as the nested
// loop of a modal exec, so the action runs inside that modal window.
void whenIdle(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

QList<QLineEdit*> pageDetailsBoxes(const QWidget* window) {
    QList<QLineEdit*> boxes;
    for (const char* name : {"txtTitle", "txtWebText", "txtPicLink", "txtPicURL",
                             "txtURLDescription", "txtURL", "txtEmailDescription", "txtEMail"})
        boxes << window->findChild<QLineEdit*>(QLatin1String(name));
    return boxes;
}

QWidget* activeModal() { return QApplication::activeModalWidget(); }

} // namespace pw::test
