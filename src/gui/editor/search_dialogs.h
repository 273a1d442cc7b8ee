// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/editor/search_text.h"
#include "gui/platform/platform.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pw {

// Find: the text, match case, whole word and the direction. Find Next ("cmdFindNext", the
// default button) returns them; Cancel and the frame return nothing. Escape closes nothing,
// as in every dialog of the program.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    FindDialog(const SearchQuery& last, QWidget* parent = nullptr);
    std::optional<SearchQuery> ask();

private:
    QLineEdit* text_;
    QCheckBox* matchCase_;
    QCheckBox* wholeWord_;
    QRadioButton* up_;
    QPushButton* findNext_;
};

// Replace: stays open while the user finds, replaces and replaces all, each button telling
// the window through its signal; the outcome is told in the dialog's notice line
// ("lblNotice"), which does not stop the user as a message box would. The find text and the
// options are read when a button is pressed.
class ReplaceDialog : public QDialog {
    Q_OBJECT
public:
    ReplaceDialog(const SearchQuery& last, const QString& replacement, QWidget* parent = nullptr);
    // Runs modally until Close.
    void run();
    SearchQuery query() const; // always forwards
    QString replacement() const;
    void setNotice(const QString& text);

Q_SIGNALS:
    void findNextClicked();
    void replaceClicked();
    void replaceAllClicked();

private:
    void updateButtons();

    QLineEdit* text_;
    QLineEdit* replacement_;
    QCheckBox* matchCase_;
    QCheckBox* wholeWord_;
    QLabel* notice_;
    QList<QPushButton*> actingButtons_;
};

// Go to Line: a line number from 1 to the line count. OK refuses anything else with a message
// and stays open; Cancel returns nothing.
class GoToLineDialog : public QDialog {
    Q_OBJECT
public:
    GoToLineDialog(Platform& platform, int currentLine, int lineCount, QWidget* parent = nullptr);
    std::optional<int> ask();

private:
    void check();

    Platform& platform_;
    int lineCount_;
    QLineEdit* line_;
    int chosen_ = 0;
};

} // namespace pw
