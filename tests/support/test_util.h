// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace pw::test {

QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

// Runs action once the event loop is entered, e.g. to work inside a modal window that the
// code under test has opened and is waiting on.
void whenIdle(std::function<void()> action);

// The page details window's eight boxes, found by name, in the order of its file.
QList<QLineEdit*> pageDetailsBoxes(const QWidget* window);

// The top-level widget of the given class that is currently modal (a message box or dialog
// opened by the code under test), or null.
QWidget* activeModal();

} // namespace pw::test
