#include "support/test_util.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace pw::test {

QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void whenIdle(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

QWidget* activeModal() { return QApplication::activeModalWidget(); }

} // namespace pw::test
