#include "platform/qt_platform.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace pw;

namespace {

// Runs a poppler tool on a PDF and returns what it printed, or a null array when it failed.
QByteArray runTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// The text of the PDF, keeping the layout (indentation, column gaps, page breaks as form
// feeds).
QString pdfText(const QString& pdf) {
    return QString::fromUtf8(runTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
}

int pdfPages(const QString& pdf) {
    const QString info = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {pdf}));
    const auto match = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                          QRegularExpression::MultilineOption)
                           .match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The printed lines that hold text, without the blanks the layout adds on the right.
QStringList textLines(const QString& text) {
    QStringList lines;
    const QStringList all = text.split(QRegularExpression(QStringLiteral("[\\n\\f]")));
    static const QRegularExpression trailing(QStringLiteral("\\s+$"));
    for (const QString& line : all) {
        if (!line.trimmed().isEmpty())
            lines << QString(line).remove(trailing);
    }
    return lines;
}

QStringList trimmed(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines)
        out << line.trimmed();
    return out;
}

} // namespace

class TestQtPrinter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void printsLinesInOrder();
    void tabsAndLineEndsKeepTheirShape();
    void longTextRunsOntoMorePages();
    void fontSizeDecidesTheLinesPerPage();
    void wideLineWrapsInsteadOfBeingCut();
    void eachEndStartsAFreshJob();
    void nothingPrintedMakesNoJob();
    void unwritableOutputFails();

private:
    // Points the printer at a PDF in the test folder and returns its path.
    QString toPdf(QtPrinter& printer, const QString& name);
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestQtPrinter::initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdftotext and pdfinfo (Debian package poppler-utils) are needed to read the "
              "printed PDF back");
}

void TestQtPrinter::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

QString TestQtPrinter::toPdf(QtPrinter& printer, const QString& name) {
    const QString path = dir_->filePath(name);
    printer.qprinter().setOutputFormat(QPrinter::PdfFormat);
    printer.qprinter().setOutputFileName(path);
    return path;
}

void TestQtPrinter::printsLinesInOrder() {
    QtPrinter printer;
    const QString pdf = toPdf(printer, QStringLiteral("order.pdf"));
    printer.setFontSize(10);
    printer.print(QStringLiteral("Title: Home\r\nText: Welcome\r\nPicture: photo.jpg"));
    printer.print(QStringLiteral("Website: links.htm"));
    QString error;
    QVERIFY2(printer.endDoc(&error), qPrintable(error));

    QCOMPARE(
        trimmed(textLines(pdfText(pdf))),
        (QStringList{QStringLiteral("Title: Home"), QStringLiteral("Text: Welcome"),
                     QStringLiteral("Picture: photo.jpg"), QStringLiteral("Website: links.htm")}));
    QCOMPARE(pdfPages(pdf), 1);
}

void TestQtPrinter::tabsAndLineEndsKeepTheirShape() {
    // HTML is indented with tabs; on paper the indentation must survive, and a bare CR or LF
    // ends a line as CR LF does.
    QtPrinter printer;
    const QString pdf = toPdf(printer, QStringLiteral("tabs.pdf"));
    printer.setFontSize(10);
    printer.print(QStringLiteral("<HEAD>\r\n\t<TITLE>Home</TITLE>\n</HEAD>\rname\tvalue"));
    QVERIFY(printer.endDoc(nullptr));

    const QStringList lines = textLines(pdfText(pdf));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0].trimmed(), QStringLiteral("<HEAD>"));
    QCOMPARE(lines[1].trimmed(), QStringLiteral("<TITLE>Home</TITLE>"));
    QCOMPARE(lines[2].trimmed(), QStringLiteral("</HEAD>"));
    const qsizetype margin = lines[0].indexOf(QLatin1Char('<'));
    QVERIFY2(lines[1].indexOf(QLatin1Char('<')) >= margin + 4, qPrintable(lines[1]));
    QVERIFY2(lines[2].indexOf(QLatin1Char('<')) == margin, qPrintable(lines[2]));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\s*name {3,}value$")).match(lines[3]).hasMatch(),
             qPrintable(lines[3]));
}

void TestQtPrinter::longTextRunsOntoMorePages() {
    QtPrinter printer;
    const QString pdf = toPdf(printer, QStringLiteral("long.pdf"));
    printer.setFontSize(10);
    QStringList expected;
    for (int i = 1; i <= 200; ++i)
        expected << QStringLiteral("Line %1").arg(i, 3, 10, QLatin1Char('0'));
    printer.print(expected.join(QStringLiteral("\r\n")));
    QVERIFY(printer.endDoc(nullptr));

    const QString text = pdfText(pdf);
    QVERIFY(pdfPages(pdf) > 1);
    QCOMPARE(text.count(QLatin1Char('\f')), pdfPages(pdf));
    QCOMPARE(trimmed(textLines(text)), expected);
}

void TestQtPrinter::fontSizeDecidesTheLinesPerPage() {
    const auto pagesAt = [this](double points, const QString& name) {
        QtPrinter printer;
        const QString pdf = toPdf(printer, name);
        printer.setFontSize(points);
        for (int i = 0; i < 120; ++i)
            printer.print(QStringLiteral("row %1").arg(i));
        return printer.endDoc(nullptr) ? pdfPages(pdf) : -1;
    };
    const int small = pagesAt(8, QStringLiteral("small.pdf"));
    const int large = pagesAt(20, QStringLiteral("large.pdf"));
    QVERIFY(small >= 1);
    QVERIFY2(large > small, qPrintable(QStringLiteral("%1 vs %2").arg(large).arg(small)));
}

void TestQtPrinter::wideLineWrapsInsteadOfBeingCut() {
    QtPrinter printer;
    const QString pdf = toPdf(printer, QStringLiteral("wide.pdf"));
    printer.setFontSize(12);
    QString line;
    for (int i = 0; i < 40; ++i)
        line += QStringLiteral("w%1-").arg(i, 2, 10, QLatin1Char('0'));
    printer.print(line);
    printer.print(QStringLiteral("after"));
    QVERIFY(printer.endDoc(nullptr));

    const QStringList lines = trimmed(textLines(pdfText(pdf)));
    QVERIFY2(lines.size() > 2, qPrintable(lines.join(QLatin1Char('|'))));
    QCOMPARE(lines.last(), QStringLiteral("after"));
    QCOMPARE(lines.mid(0, lines.size() - 1).join(QString()), line);
}

void TestQtPrinter::eachEndStartsAFreshJob() {
    QtPrinter printer;
    const QString first = toPdf(printer, QStringLiteral("first.pdf"));
    printer.print(QStringLiteral("first job"));
    QVERIFY(printer.endDoc(nullptr));
    const QString second = toPdf(printer, QStringLiteral("second.pdf"));
    printer.print(QStringLiteral("second job"));
    QVERIFY(printer.endDoc(nullptr));

    QCOMPARE(trimmed(textLines(pdfText(first))), QStringList{QStringLiteral("first job")});
    QCOMPARE(trimmed(textLines(pdfText(second))), QStringList{QStringLiteral("second job")});
}

void TestQtPrinter::nothingPrintedMakesNoJob() {
    QtPrinter printer;
    const QString pdf = toPdf(printer, QStringLiteral("none.pdf"));
    QVERIFY(printer.endDoc(nullptr));
    QVERIFY(!QFile::exists(pdf));
}

void TestQtPrinter::unwritableOutputFails() {
    QtPrinter printer;
    printer.qprinter().setOutputFormat(QPrinter::PdfFormat);
    printer.qprinter().setOutputFileName(dir_->filePath(QStringLiteral("missing/out.pdf")));
    printer.print(QStringLiteral("lost"));
    QString error;
    QVERIFY(!printer.endDoc(&error));
    QVERIFY(!error.isEmpty());
    // The failed job is gone; the next one prints only its own lines.
    const QString pdf = toPdf(printer, QStringLiteral("next.pdf"));
    printer.print(QStringLiteral("next"));
    QVERIFY(printer.endDoc(nullptr));
    QCOMPARE(trimmed(textLines(pdfText(pdf))), QStringList{QStringLiteral("next")});
}

QTEST_MAIN(TestQtPrinter)
#include "test_qt_printer.moc"
