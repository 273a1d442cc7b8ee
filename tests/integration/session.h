// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/code_window/code_window.h"
#include "gui/page_details/page_details_window.h"
#include "support/recording_platform.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QLineEdit;
class QWidget;

namespace pw::test {

// The whole program on the recording desktop: the page details window as the program starts
// it, over a settings file in a folder of its own, shown and ready for input.
struct Session {
    // settings: the settings file's bytes; nullopt leaves it missing, as at a first start.
    explicit Session(const std::optional<QByteArray>& settings = std::nullopt);
    ~Session();

    QString path(const QString& name) const { return dir.filePath(name); }
    QString settingsPath() const { return path(QStringLiteral("settings.txt")); }

    QLineEdit* box(const QString& name) const;
    // Types into a box of the page details window, key by key.
    void type(const QString& boxName, const QString& text);
    // The eight boxes' texts in the order of the page details file.
    QStringList pageTexts() const;

    // Presses "Create HTML ..." and runs inside() while the code window is open and modal.
    // inside() must close the window; should it not, the window is hidden (ending the
    // modal loop) and false is returned, so a failing test cannot hang.
    bool createHtml(const std::function<void(CodeWindow&)>& inside);

    // Presses the button (the window must be active), or triggers the menu item, while
    // inside() handles the modal window that it opens; the same safety as createHtml.
    bool withModal(QWidget* opener, const std::function<void()>& open,
                   const std::function<void(QWidget* modal)>& inside);

    QTemporaryDir dir;
    RecordingPlatform desktop;
    std::unique_ptr<PageDetailsWindow> window;
};

// The eight boxes' names in the order of the page details file.
QStringList pageBoxNames();

// Types text key by key, as QTest::keyClicks does, also letters outside ASCII (which
// keyClicks cannot send): those come as key events carrying the letter.
void typeText(QWidget* widget, const QString& text);

// Replaces what a box holds by typing, as a user selecting all and typing over it.
void typeOver(QLineEdit* box, const QString& text);

// Puts the caret at the start of the line "</BODY>" of a generated page, by keys.
void caretBeforeBodyEnd(CodeWindow& code);

// A message in one line: text | title | buttons | icon.
QStringList describeMessages(const RecordingPlatform& desktop);

// Hides a modal window left open by a failed check, so its loop ends; true when none was.
bool closeLeftoverModal(QWidget* window);

} // namespace pw::test
