// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/layout/form.h"
#include "gui/platform/platform.h"

#include <QDialog>
#include <optional>

namespace pw {

struct InsertForm;

// One of the four dialogs that build an HTML fragment for the code window: a text paragraph,
// a hyperlink, a picture (with or without a link) or an e-mail link. OK is the default button,
// Escape closes nothing, and closing the window by its frame is the same as Cancel. Built for
// one use: every opening starts with empty boxes.
class InsertDialog : public QDialog {
    Q_OBJECT
public:
    enum class Fragment { Text, Hyperlink, Picture, EMail };

    InsertDialog(Platform& platform, Fragment fragment, QWidget* parent = nullptr);

    // Runs the dialog modally. The fragment, with CR LF line ends, on OK; nothing on Cancel or
    // when the window is closed.
    std::optional<QString> ask();

    // The controls of the fragment's dialog, one row each, in tab order.
    static const FormTable& formTable(Fragment fragment);

private Q_SLOTS:
    void buildFragment();

private:
    Platform& platform_;
    const InsertForm& descriptor_;
    Form form_;
    QString built_;
};

} // namespace pw
