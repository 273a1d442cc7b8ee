// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_test_util.h"

#include "support/test_util.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

namespace pw::test {

// The order is the page file's line order; tests use these names at the same positions that fill
// and boxTexts use, so index i names the same box everywhere.
QStringList pageBoxNames() {
    return {"txtTitle",          "txtWebText", "txtPicLink",          "txtPicURL",
            "txtURLDescription", "txtURL",     "txtEmailDescription", "txtEMail"};
}

// A list shorter than seven gives empty fields through QStringList::value, and each field is
// padded with blanks to 256 bytes. For example, "Home" becomes 4 bytes plus 252 blanks, and the
// whole record is 7 × 256 = 1792 bytes.
QByteArray settingsBytes(const QStringList& sevenValues) {
    QByteArray bytes;
    for (int i = 0; i < 7; ++i) {
        QByteArray field = sevenValues.value(i).toUtf8();
        field.append(QByteArray(256 - field.size(), ' '));
        bytes += field;
    }
    return bytes;
}

// Each value becomes a quoted line ended by CR LF, with inner quotes left as they are. A missing
// value gives an empty pair of quotes, so the result always has eight lines.
QByteArray pageFileBytes(const QStringList& eightValues) {
    QByteArray bytes;
    for (int i = 0; i < 8; ++i)
        bytes += '"' + eightValues.value(i).toUtf8() + "\"\r\n";
    return bytes;
}

// The settings bytes must be on disk before the window is built, because its constructor is handed
// the settings path and the tests expect the boxes to be filled from it at construction.
PageWindow::PageWindow(const std::optional<QByteArray>& settings) {
    if (settings)
        writeBytes(settingsPath(), *settings);
    desktop.folder = dir.path();
    window = std::make_unique<PageDetailsWindow>(desktop.platform(), settingsPath());
}

void PageWindow::fill(const QStringList& eightValues) {
    const QList<QLineEdit*> boxes = pageDetailsBoxes(window.get());
    for (int i = 0; i < 8; ++i)
        boxes[i]->setText(eightValues.value(i));
}

// On a missing item, QVERIFY records the failure and returns from this helper only.
void PageWindow::trigger(int item) {
    auto* action = window->findChild<QAction*>(QStringLiteral("mnuTextFileItem%1").arg(item));
    QVERIFY(action);
    action->trigger();
}

QStringList PageWindow::boxTexts() const {
    QStringList texts;
    for (const QLineEdit* box : pageDetailsBoxes(window.get()))
        texts << box->text();
    return texts;
}

} // namespace pw::test
