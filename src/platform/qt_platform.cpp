#include "platform/qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>

namespace pw {

namespace {

// The print font is fixed-width, so tab stops every eight columns keep HTML indented.
QString expandTabs(const QString& line) {
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        if (c == QLatin1Char('\t'))
            out += QString(8 - out.size() % 8, QLatin1Char(' '));
        else
            out += c;
    }
    return out;
}

} // namespace

MsgAnswer QtMessageBoxes::ask(QWidget* parent, const Message& message) {
    QMessageBox box(parent);
    box.setWindowTitle(message.title);
    box.setText(message.text);
    if (!message.detail.isEmpty())
        box.setInformativeText(message.detail);
    switch (message.icon) {
    case MsgIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    if (message.buttons == MsgButtons::YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    default:
        return message.buttons == MsgButtons::YesNoCancel ? MsgAnswer::Cancel : MsgAnswer::Ok;
    }
}

std::optional<QString> QtFileDialogs::askFileName(QWidget* parent, FileDialogKind kind,
                                                  const QString& startName,
                                                  const QString& defaultExt) {
    QFileDialog dialog(parent);
    dialog.setWindowTitle(QString());
    if (kind == FileDialogKind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!defaultExt.isEmpty())
        dialog.setDefaultSuffix(defaultExt);
    if (!startName.isEmpty())
        dialog.selectFile(startName);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files.first();
}

QtPrinter::QtPrinter() : printer_(QPrinter::HighResolution) {}
QtPrinter::~QtPrinter() = default;

bool QtPrinter::choose(QWidget* parent) {
    QPrintDialog dialog(&printer_, parent);
    return dialog.exec() == QDialog::Accepted;
}

void QtPrinter::setFontSize(double points) { fontSize_ = points; }

void QtPrinter::print(const QString& text) {
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines_ += normalised.split(QLatin1Char('\n'));
}

bool QtPrinter::endDoc(QString* error) {
    const QStringList lines = std::exchange(lines_, {});
    QPainter painter;
    if (!painter.begin(&printer_)) {
        if (error)
            *error = QObject::tr("The printer could not be started.");
        return false;
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(fontSize_);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &printer_);
    const QRectF page = printer_.pageLayout().paintRectPixels(printer_.resolution());
    const qreal lineHeight = metrics.lineSpacing();
    qreal y = 0;
    for (const QString& line : lines) {
        if (y + lineHeight > page.height() && y > 0) {
            if (!printer_.newPage()) {
                if (error)
                    *error = QObject::tr("The printer could not start a new page.");
                painter.end();
                return false;
            }
            y = 0;
        }
        painter.drawText(QRectF(0, y, page.width(), lineHeight),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, expandTabs(line));
        y += lineHeight;
    }
    if (!painter.end()) {
        if (error)
            *error = QObject::tr("The printed document could not be finished.");
        return false;
    }
    return true;
}

void QtClipboard::clear() { QGuiApplication::clipboard()->clear(); }

void QtClipboard::setText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

QString QtClipboard::text() { return QGuiApplication::clipboard()->text(); }

void QtDesktop::setWaitCursor(bool busy) {
    if (busy) {
        ++depth_;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (depth_ > 0) {
        --depth_;
        QApplication::restoreOverrideCursor();
    }
}

QString QtDesktop::programFolder() { return QCoreApplication::applicationDirPath(); }

void QtDesktop::endProgram() {
    // exit() leaves the main loop without sending close events, so no window asks again.
    QCoreApplication::exit(0);
}

QtPlatform::QtPlatform()
    : platform_{messages_, fileDialogs_, printer_, clipboard_, desktop_} {}

} // namespace pw
