// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/qt_platform.h"

#include "core/io/file_io.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QTemporaryFile>

#include <optional>
#include <utility>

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

// Paper does not scroll: a line wider than the page continues on the next printed line
// instead of running off the edge.
QStringList wrapToWidth(const QString& line, const QFontMetricsF& metrics, qreal width) {
    const qreal charWidth = metrics.horizontalAdvance(QLatin1Char('M'));
    const qsizetype estimate = charWidth > 0 ? qMax<qsizetype>(1, qsizetype(width / charWidth)) : 1;
    QStringList rows;
    QStringView rest(line);
    for (;;) {
        qsizetype n = qMin(estimate, rest.size());
        // Characters wider than the fixed pitch (from a fallback font) shorten the row.
        while (n > 1 && metrics.horizontalAdvance(rest.left(n).toString()) > width)
            --n;
        if (n == rest.size()) {
            rows << rest.toString();
            return rows;
        }
        if (n > 1 && rest.at(n - 1).isHighSurrogate())
            --n;
        rows << rest.left(n).toString();
        rest = rest.mid(n);
    }
}

QString printFailure(const QString& path, const QString& reason) {
    return QObject::tr("Could not print to \u201C%1\u201D: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

bool isCompletePdf(const QByteArray& pdf) {
    if (!pdf.startsWith("%PDF-") || !pdf.trimmed().endsWith("%%EOF"))
        return false;
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (startxref < 0)
        return false;
    const QList<QByteArray> tail = pdf.mid(startxref).split('\n');
    bool ok = false;
    const qsizetype table = tail.size() > 1 ? tail[1].trimmed().toLongLong(&ok) : -1;
    if (!ok || table <= 0 || table >= startxref || !pdf.mid(table).startsWith("xref"))
        return false;
    const QList<QByteArray> rows = pdf.mid(table, startxref - table).split('\n');
    qsizetype object = -1;
    qsizetype remaining = 0;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QList<QByteArray> parts = rows[r].simplified().split(' ');
        if (remaining == 0) {
            if (parts.size() != 2)
                break; // the trailer follows the table
            object = parts[0].toLongLong();
            remaining = parts[1].toLongLong();
            continue;
        }
        if (parts.size() != 3)
            return false;
        if (parts[2] == "n") {
            const qsizetype at = parts[0].toLongLong();
            if (!pdf.mid(at).startsWith(QByteArray(QByteArray::number(object) + " 0 obj")))
                return false;
        }
        ++object;
        --remaining;
    }
    return remaining == 0 && object > 0;
}

QtPrinter::QtPrinter() = default;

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

void QtPrinter::setFontSize(double points) {
    fontSize_ = points;
}

void QtPrinter::print(const QString& text) {
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalised.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        lines_.append({fontSize_, line});
}

bool QtPrinter::endDoc(QString* error) {
    const QList<Line> lines = std::exchange(lines_, {});
    // Nothing printed since the last end: there is no job to send.
    if (lines.isEmpty())
        return true;
    QPrinter& printer = qprinter();
    const QString chosenFile = printer.outputFileName();
    const std::optional<QString> why = printer.outputFormat() == QPrinter::PdfFormat &&
                                               !chosenFile.isEmpty()
                                           ? printToPdf(chosenFile, lines)
                                           : paint(printer, lines);
    if (why && error)
        *error = *why;
    return !why;
}

// The PDF engine reports success even when its writes failed; only the file tells. So it
// writes into a private temporary file, and the chosen file gets the bytes only once they are
// a whole PDF, through the program's safe write: it keeps what the file was (owner, mode,
// ACLs, other links to it) and leaves it as it was when anything fails.
std::optional<QString> QtPrinter::printToPdf(const QString& chosenFile, const QList<Line>& lines) {
    QPrinter& printer = qprinter();
    QTemporaryFile temporary(QDir::tempPath() + QStringLiteral("/pagewright-XXXXXX.pdf"));
    if (!temporary.open())
        return printFailure(chosenFile, temporary.errorString());
    temporary.close();
    printer.setOutputFileName(temporary.fileName());
    const std::optional<QString> notPainted = paint(printer, lines);
    printer.setOutputFileName(chosenFile);
    if (notPainted)
        return notPainted;
    const Result<QByteArray> pdf = readFileSafely(temporary.fileName());
    if (!pdf)
        return printFailure(chosenFile, pdf.failure().reason);
    if (!isCompletePdf(*pdf))
        return printFailure(chosenFile, QObject::tr("the PDF file was not written completely"));
    const Result<void> written = writeFileSafely(chosenFile, *pdf);
    if (!written)
        return printFailure(chosenFile, written.failure().reason);
    return std::nullopt;
}

std::optional<QString> QtPrinter::paint(QPrinter& printer, const QList<Line>& lines) {
    QPainter painter;
    if (!painter.begin(&printer))
        return QObject::tr("The printer could not be started.");
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    std::optional<QFontMetricsF> metrics;
    double metricsPoints = -1;
    qreal y = 0;
    for (const Line& line : lines) {
        if (!metrics || line.points != metricsPoints) {
            QFont font = fixed;
            font.setPointSizeF(line.points);
            painter.setFont(font);
            metrics.emplace(font, &printer);
            metricsPoints = line.points;
        }
        const qreal lineHeight = metrics->lineSpacing();
        for (const QString& row : wrapToWidth(expandTabs(line.text), *metrics, page.width())) {
            if (y + lineHeight > page.height() && y > 0) {
                if (!printer.newPage()) {
                    painter.end();
                    return QObject::tr("The printer could not start a new page.");
                }
                y = 0;
            }
            painter.drawText(QPointF(0, y + metrics->ascent()), row);
            y += lineHeight;
        }
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return QObject::tr("The printed document could not be finished.");
    return std::nullopt;
}

} // namespace pw
