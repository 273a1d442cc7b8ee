// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/platform/platform.h"

#include <QFileDialog>
#include <QList>
#include <QPrinter>
#include <memory>

class QPainter;

namespace pw {

class QtMessageBoxes final : public MessageBoxes {
protected:
    MsgAnswer ask(QWidget* parent, const Message& message) override;
};

// Qt's own (not the desktop's) file dialog, deciding the chosen name by the program's rules
// (file_dialog.h). Public so tests can find it while it runs.
class NamedFileDialog final : public QFileDialog {
public:
    NamedFileDialog(QWidget* parent, FileDialogKind kind, QString currentName, QString defaultExt);
    // The final name once the dialog was accepted, else empty.
    const QString& chosen() const { return chosen_; }

protected:
    void accept() override;

private:
    void enterFolder(const QString& folder);

    FileDialogKind kind_;
    QString currentName_;
    QString defaultExt_;
    QString chosen_;
};

class QtFileDialogs final : public FileDialogs {
public:
    std::optional<QString> askFileName(QWidget* parent, FileDialogKind kind,
                                       const QString& startName, const QString& defaultExt,
                                       const QString& title) override;

private:
    QString startFolder() const;

    QString lastFolder_; // where the last confirmed dialog of this run chose its file
};

// Whether bytes are a whole PDF as Qt's PDF engine writes it: the trailer at the very end, and
// every object where the cross-reference table says it starts. A write that failed anywhere
// (a full disk, a quota) leaves bytes missing, which moves or cuts off what follows.
bool isCompletePdf(const QByteArray& pdf);

// Prints through QPrinter, one page after another, in the system's fixed-width font so that
// HTML keeps its shape on paper. Printing to a PDF file saves the file as every save does
// (writeFileSafely), and only once the PDF is whole.
class QtPrinter final : public Printer {
public:
    QtPrinter();
    ~QtPrinter() override;
    bool choose(QWidget* parent) override;
    void setFontSize(double points) override;
    void print(const QString& text) override;
    bool endDoc(QString* error) override;

    // Lets tests direct output into a PDF file. The printer is made on first use: setting
    // one up loads the print system, which would otherwise slow every start of the program.
    QPrinter& qprinter();

private:
    struct Line {
        double points;
        QString text;
    };
    // Each gives the reason when the job failed, else nothing.
    std::optional<QString> printToPdf(const QString& chosenFile, const QList<Line>& lines);
    static std::optional<QString> paint(QPrinter& printer, const QList<Line>& lines);

    std::unique_ptr<QPrinter> printer_;
    double fontSize_ = 10;
    QList<Line> lines_; // printed since the last end, each in the size it was printed in
};

class QtClipboard final : public Clipboard {
public:
    void clear() override;
    void setText(const QString& text) override;
    std::optional<QString> text() override;
};

class QtDesktop final : public Desktop {
public:
    void setWaitCursor(bool busy) override;
    QString programFolder() override;
    void endProgram() override;
    bool openUrl(const QUrl& url) override;

private:
    int depth_ = 0;
};

// The real desktop, owning one of each.
class QtPlatform {
public:
    QtPlatform();
    Platform& platform() { return platform_; }
    QtPrinter& printer() { return printer_; }

private:
    QtMessageBoxes messages_;
    QtFileDialogs fileDialogs_;
    QtPrinter printer_;
    QtClipboard clipboard_;
    QtDesktop desktop_;
    Platform platform_;
};

} // namespace pw
