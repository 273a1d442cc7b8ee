// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/qt_platform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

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
    void incompletePdfIsNoticed_data();
    void incompletePdfIsNoticed();
    void writableFileInReadOnlyFolder();
    void printingOverAFileKeepsWhatItIs_data();
    void printingOverAFileKeepsWhatItIs();
    void faultedPdfIsReported_data();
    void faultedPdfIsReported();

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

// What a failed write leaves of a real printed PDF: a cut-off end, or a piece missing inside
// while what followed was still written.
void TestQtPrinter::incompletePdfIsNoticed_data() {
    QTest::addColumn<int>("cutAt");    // -1: the whole file; else where a piece goes missing
    QTest::addColumn<int>("length");   // how much goes missing (to the end when 0)
    QTest::addColumn<bool>("complete");
    QTest::newRow("whole") << -1 << 0 << true;
    QTest::newRow("empty") << 0 << 0 << false;
    QTest::newRow("cut at a quarter") << 25 << 0 << false;
    QTest::newRow("cut before the trailer's last line") << 99 << 0 << false;
    QTest::newRow("one byte missing at a quarter") << 25 << 1 << false;
    QTest::newRow("a block missing in the middle") << 50 << 512 << false;
    QTest::newRow("a block missing just before the table") << 97 << 64 << false;
}

void TestQtPrinter::incompletePdfIsNoticed() {
    QFETCH(int, cutAt);
    QFETCH(int, length);
    QFETCH(bool, complete);
    QtPrinter printer;
    const QString pdf = toPdf(printer, QStringLiteral("whole.pdf"));
    for (int i = 0; i < 200; ++i)
        printer.print(QStringLiteral("Line %1 of a page that runs onto a second one").arg(i));
    QVERIFY(printer.endDoc(nullptr));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    QVERIFY(bytes.size() > 4096);
    if (cutAt >= 0) {
        // Percent of the way to the cross-reference table, so the piece lies in the body.
        const qsizetype table = bytes.lastIndexOf("\nxref\n");
        QVERIFY(table > 0);
        const qsizetype at = cutAt == 99 ? bytes.size() - 3 : table * cutAt / 100;
        bytes.remove(at, length == 0 ? bytes.size() - at : length);
    }
    QCOMPARE(isCompletePdf(bytes), complete);
}

// Real faults while the PDF is made or written, in a child (this program, run with
// PW_PRINT_CHILD set to the PDF's path) into which the fault shim is preloaded, striking either
// the private file Qt's PDF engine writes or the chosen file's folder: the print must fail with
// a reason that says the PDF was not written, and the chosen file must keep its old bytes, with
// nothing left beside it or in the temporary folder.
void TestQtPrinter::faultedPdfIsReported_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("where"); // "tmp": the engine's own file; "target": the chosen one
    QTest::addColumn<QString>("reason");
    QTest::newRow("disk full while the PDF is made")
        << "write:ENOSPC" << "tmp" << "the PDF file was not written completely";
    QTest::newRow("disk full while the file is written")
        << "write:ENOSPC" << "target" << "No space left on device";
    QTest::newRow("fdatasync EIO") << "fdatasync" << "target" << "Input/output error";
    QTest::newRow("rename EIO") << "rename" << "target" << "Input/output error";
}

void TestQtPrinter::faultedPdfIsReported() {
    QFETCH(QString, fault);
    QFETCH(QString, where);
    QFETCH(QString, reason);
    if (QStringLiteral(PW_FAULT_SHIM).isEmpty())
        QSKIP("the fault shim is not built with sanitizers; the plain build runs this case");
    const QString base = QFileInfo(dir_->path()).canonicalFilePath();
    const QString folder = base + QStringLiteral("/target");
    const QString tmp = base + QStringLiteral("/tmp");
    QVERIFY(QDir().mkpath(folder) && QDir().mkpath(tmp));
    const QString pdf = folder + QStringLiteral("/out.pdf");
    const QByteArray old = "an earlier print, kept\n";
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
    file.close();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PW_PRINT_CHILD"), pdf);
    env.insert(QStringLiteral("TMPDIR"), tmp);
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PW_FAULT_SHIM));
    env.insert(QStringLiteral("PW_FAULT"), fault);
    // Without a final slash, so that calls on the folder itself (renameat) are struck too.
    env.insert(QStringLiteral("PW_FAULT_PREFIX"), base + QLatin1Char('/') + where);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray said = child.readAllStandardOutput().trimmed();
    QVERIFY2(said.startsWith("FAIL\tCould not print to"), said + child.readAllStandardError());
    QVERIFY2(said.contains(reason.toUtf8()), said.constData());

    QFile after(pdf);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), old);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("out.pdf")});
    QCOMPARE(QDir(tmp).entryList({QStringLiteral("pagewright*")}, QDir::AllEntries | QDir::Hidden),
             QStringList());
}

// A file the user may write in a folder he may not (a shared folder): no file can be made
// beside it, so the PDF goes into it in place, after a backup in the user's cache folder, and
// is still checked. Root may write any folder, so as root the print runs as the user nobody
// (setpriv), with a home of its own, from a copy of this program that nobody can reach.
void TestQtPrinter::writableFileInReadOnlyFolder() {
    const bool root = ::geteuid() == 0;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (root && setpriv.isEmpty())
        QSKIP("setpriv is needed to print as another user than root");
    const QString base = QFileInfo(dir_->path()).canonicalFilePath();
    const QString folder = base + QStringLiteral("/shared");
    const QString pdf = folder + QStringLiteral("/out.pdf");
    QVERIFY(QDir().mkpath(folder));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("old\n") == 4);
    file.close();
    constexpr unsigned kNobody = 65534;
    QVERIFY(::chmod(QFile::encodeName(base).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(pdf).constData(), 0666) == 0);
    QVERIFY(!root || ::chown(QFile::encodeName(pdf).constData(), kNobody, kNobody) == 0);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
    struct Writable { // so the temporary folder can be removed again
        QString path;
        ~Writable() { ::chmod(QFile::encodeName(path).constData(), 0755); }
    } writable{folder};

    QByteArray said;
    if (root) {
        const QString copy = base + QStringLiteral("/printer-child");
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        QVERIFY(::chmod(QFile::encodeName(copy).constData(), 0755) == 0);
        const QString home = base + QStringLiteral("/home");
        QVERIFY(QDir().mkpath(home));
        QVERIFY(::chown(QFile::encodeName(home).constData(), kNobody, kNobody) == 0);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PW_PRINT_CHILD"), pdf);
        env.insert(QStringLiteral("HOME"), home);
        env.remove(QStringLiteral("XDG_CACHE_HOME"));
        child.setProcessEnvironment(env);
        child.start(setpriv, {QStringLiteral("--reuid=%1").arg(kNobody),
                              QStringLiteral("--regid=%1").arg(kNobody),
                              QStringLiteral("--clear-groups"), copy});
        QVERIFY(child.waitForFinished(60000));
        said = child.readAllStandardOutput().trimmed() + child.readAllStandardError();
    } else {
        QtPrinter printer;
        printer.qprinter().setOutputFormat(QPrinter::PdfFormat);
        printer.qprinter().setOutputFileName(pdf);
        printer.print(QStringLiteral("shared"));
        QString error;
        said = printer.endDoc(&error) ? QByteArray("OK") : "FAIL\t" + error.toUtf8();
    }
    QVERIFY2(said.startsWith("OK"), said.constData());
    QFile printed(pdf);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    QVERIFY(isCompletePdf(printed.readAll()));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("out.pdf")});
}

// A PDF printed over an existing file is that file's new content, not a new file in its place:
// what the file was to others stays.
void TestQtPrinter::printingOverAFileKeepsWhatItIs_data() {
    QTest::addColumn<QString>("kept");
    QTest::newRow("another name for the same file") << "link";
    QTest::newRow("mode bits") << "mode";
    QTest::newRow("extended attribute") << "xattr";
}

void TestQtPrinter::printingOverAFileKeepsWhatItIs() {
    QFETCH(QString, kept);
    const QString pdf = dir_->filePath(QStringLiteral("out.pdf"));
    const QByteArray path = QFile::encodeName(pdf);
    const QByteArray other = QFile::encodeName(dir_->filePath(QStringLiteral("other.pdf")));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("old\n") == 4);
    file.close();
    if (kept == QLatin1String("link"))
        QVERIFY(::link(path.constData(), other.constData()) == 0);
    if (kept == QLatin1String("mode"))
        QVERIFY(::chmod(path.constData(), 0604) == 0);
    if (kept == QLatin1String("xattr") &&
        ::setxattr(path.constData(), "user.pagewright", "kept", 4, 0) != 0)
        QSKIP("this file system keeps no user attributes");

    QtPrinter printer;
    toPdf(printer, QStringLiteral("out.pdf"));
    printer.print(QStringLiteral("printed"));
    QString error;
    QVERIFY2(printer.endDoc(&error), qPrintable(error));

    QCOMPARE(trimmed(textLines(pdfText(pdf))), QStringList{QStringLiteral("printed")});
    struct stat info {};
    QVERIFY(::stat(path.constData(), &info) == 0);
    if (kept == QLatin1String("link"))
        QCOMPARE(trimmed(textLines(pdfText(QFile::decodeName(other)))),
                 QStringList{QStringLiteral("printed")});
    if (kept == QLatin1String("mode"))
        QCOMPARE(info.st_mode & 07777, mode_t(0604));
    if (kept == QLatin1String("xattr")) {
        char value[8] = {};
        QCOMPARE(::getxattr(path.constData(), "user.pagewright", value, sizeof value), ssize_t(4));
        QCOMPARE(QByteArray(value), QByteArray("kept"));
    }
}

namespace {

// The child's side: prints enough for several pages of PDF to the file named and says how it
// went ("OK", or "FAIL", a tab and the reason).
int printChild(const QString& pdf) {
    QtPrinter printer;
    printer.qprinter().setOutputFormat(QPrinter::PdfFormat);
    printer.qprinter().setOutputFileName(pdf);
    printer.setFontSize(10);
    for (int i = 0; i < 400; ++i)
        printer.print(QStringLiteral("<P>Line %1 of a page long enough to fill several.</P>").arg(i));
    QString error;
    const QByteArray line =
        printer.endDoc(&error) ? QByteArray("OK\n") : "FAIL\t" + error.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("PW_PRINT_CHILD"))
        return printChild(qEnvironmentVariable("PW_PRINT_CHILD"));
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestQtPrinter test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_qt_printer.moc"
