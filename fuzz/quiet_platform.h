#pragma once

// The desktop behind the code window while it is fuzzed: the window's text operations ask it
// nothing, so every question is cancelled and nothing reaches a real desktop.

#include "gui/platform/platform.h"

namespace pw::fuzz {

class QuietPlatform final : public MessageBoxes,
                            public FileDialogs,
                            public Printer,
                            public Clipboard,
                            public Desktop {
public:
    Platform& platform() { return platform_; }

    std::optional<QString> askFileName(QWidget*, FileDialogKind, const QString&,
                                       const QString&) override {
        return std::nullopt;
    }
    bool choose(QWidget*) override { return false; }
    void setFontSize(double) override {}
    void print(const QString&) override {}
    bool endDoc(QString*) override { return false; }
    void clear() override { text_.reset(); }
    void setText(const QString& text) override { text_ = text; }
    std::optional<QString> text() override { return text_; }
    void setWaitCursor(bool) override {}
    QString programFolder() override { return {}; }
    void endProgram() override {}

protected:
    MsgAnswer ask(QWidget*, const Message&) override { return MsgAnswer::Cancel; }

private:
    std::optional<QString> text_;
    Platform platform_{*this, *this, *this, *this, *this};
};

} // namespace pw::fuzz
