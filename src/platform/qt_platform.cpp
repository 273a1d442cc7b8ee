/*
 * Implements the program's message boxes, file dialogs, printer, clipboard and desktop services
 * with Qt widgets and QPrinter. The printer stores the lines of each print call together with the
 * font size current at that call. endDoc then lays them out in the system fixed-width font,
 * expanding tabs, wrapping rows to the page width and starting new pages, and sends them as one
 * job. QtPlatform bundles the five services into the Platform that the windows receive.
 */
#include "platform/qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>

#include <optional>

namespace pw {

namespace {

// The print font is fixed-width, so tab stops every eight columns keep HTML indented.
QString expandTabs(const QString& line) {
    // The tab width is taken from out.size(), the column reached so far. For example, "ab" then a
    // tab adds 6 blanks and reaches column 8.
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

// Paper does not scroll: a line wider than the page continues on the next printed line
// instead of running off the edge.
QStringList wrapToWidth(const QString& line, const QFontMetricsF& metrics, qreal width) {
    // The width of M estimates how many characters fit in a row. For example, a width of 600 and
    // an M of 10 give 60 characters per row; without any font width, the estimate is one.
    const qreal charWidth = metrics.horizontalAdvance(QLatin1Char('M'));
    const qsizetype estimate = charWidth > 0 ? qMax<qsizetype>(1, qsizetype(width / charWidth)) : 1;
    QStringList rows;
    QStringView rest(line);
    for (;;) {
        qsizetype n = qMin(estimate, rest.size());
        // Characters wider than the fixed pitch (from a fallback font) shorten the row.
        while (n > 1 && metrics.horizontalAdvance(rest.left(n).toString()) > width)
            --n;
        // The rest fits, so it is the last row. An empty line gives one empty row.
        if (n == rest.size()) {
            rows << rest.toString();
            return rows;
        }
        // A row never ends on the first half of a surrogate pair; that character moves to the next
        // row.
        if (n > 1 && rest.at(n - 1).isHighSurrogate())
            --n;
        rows << rest.left(n).toString();
        // Each pass keeps at least one character, so the loop always reaches the end of the line.
        rest = rest.mid(n);
    }
}

} // namespace

// Shows the message modally and turns the clicked button into a MsgAnswer.
MsgAnswer QtMessageBoxes::ask(QWidget* parent, const Message& message) {
    QMessageBox box(parent);
    box.setWindowTitle(message.title);
    // Messages carry file names and HTML; neither may be taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(message.text);
    if (!message.detail.isEmpty()) {
        // The informative label is found by Qt's internal object name, so the detail is shown as
        // plain text too.
        box.setInformativeText(message.detail);
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(Qt::PlainText);
    }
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
    // Enter means Yes and Escape means Cancel, for both question layouts.
    if (message.buttons == MsgButtons::YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else if (message.buttons == MsgButtons::YesCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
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
        // Any other result, such as the Ok button, counts as Ok for an Ok box and as Cancel for a
        // question.
        return message.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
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
        // Open accepts only a file that exists; Save, above, accepts any name.
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // The dialog asks nothing when an existing file is chosen for saving.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!defaultExt.isEmpty())
        dialog.setDefaultSuffix(defaultExt);
    if (!startName.isEmpty())
        dialog.selectFile(startName);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    // A dialog that is accepted with no file selected counts as cancelled.
    if (files.isEmpty())
        return std::nullopt;
    return files.first();
}

QtPrinter::QtPrinter() = default;

// The QPrinter is made on first use and then kept, so the choices made in choose are the ones
// endDoc prints with.
QPrinter& QtPrinter::qprinter() {
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}
QtPrinter::~QtPrinter() = default;

bool QtPrinter::choose(QWidget* parent) {
    QPrintDialog dialog(&qprinter(), parent);
    return dialog.exec() == QDialog::Accepted;
}

// The size applies only to later print calls, because each stored line keeps the size it was
// printed with.
void QtPrinter::setFontSize(double points) {
    fontSize_ = points;
}

// Nothing is sent here; the lines wait for endDoc. CR LF is replaced first, so that it becomes one
// break and not two. For example, a CR LF b CR c gives the three lines a, b and c.
void QtPrinter::print(const QString& text) {
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalised.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        lines_.append({fontSize_, line});
}

bool QtPrinter::endDoc(QString* error) {
    // The queue is emptied before anything is drawn, so each line goes into at most one job, even
    // when the job fails.
    const QList<Line> lines = std::exchange(lines_, {});
    // Nothing printed since the last end: there is no job to send.
    if (lines.isEmpty())
        return true;
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    QPainter painter;
    QPrinter& printer = qprinter();
    if (!painter.begin(&printer))
        return fail(QObject::tr("The printer could not be started."));
    // The page rectangle is in printer pixels, the same unit as metrics measured against the
    // printer.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    std::optional<QFontMetricsF> metrics;
    double metricsPoints = -1;
    qreal y = 0;
    for (const Line& line : lines) {
        // The font and its metrics are rebuilt only when the point size changes from one line to
        // the next.
        if (!metrics || line.points != metricsPoints) {
            QFont font = fixed;
            font.setPointSizeF(line.points);
            painter.setFont(font);
            metrics.emplace(font, &printer);
            metricsPoints = line.points;
        }
        const qreal lineHeight = metrics->lineSpacing();
        for (const QString& row : wrapToWidth(expandTabs(line.text), *metrics, page.width())) {
            // A new page starts only once something is on the current one, so a row taller than
            // the page still prints instead of making endless blank pages.
            if (y + lineHeight > page.height() && y > 0) {
                if (!printer.newPage()) {
                    painter.end();
                    return fail(QObject::tr("The printer could not start a new page."));
                }
                y = 0;
            }
            // Text is drawn at its baseline, one ascent below the top of the row.
            painter.drawText(QPointF(0, y + metrics->ascent()), row);
            y += lineHeight;
        }
    }
    if (!painter.end())
        return fail(QObject::tr("The printed document could not be finished."));
    return true;
}

void QtClipboard::clear() {
    QGuiApplication::clipboard()->clear();
}

void QtClipboard::setText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

QString QtClipboard::text() {
    return QGuiApplication::clipboard()->text();
}

// depth_ counts the busy calls still open. Each false call removes one override cursor, and a
// false call at depth 0 is ignored. For example, true, true, false leaves the wait cursor showing.
void QtDesktop::setWaitCursor(bool busy) {
    if (busy) {
        ++depth_;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (depth_ > 0) {
        --depth_;
        QApplication::restoreOverrideCursor();
    }
}

QString QtDesktop::programFolder() {
    return QCoreApplication::applicationDirPath();
}

void QtDesktop::endProgram() {
    // Hiding sends no close event, so no window's close handling runs; exit() then leaves
    // the main loop and every modal loop nested in it.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        window->hide();
    QCoreApplication::exit(0);
}

// Bundles this object's five service members into the Platform handed to the windows.
QtPlatform::QtPlatform() : platform_{messages_, fileDialogs_, printer_, clipboard_, desktop_} {}

} // namespace pw
