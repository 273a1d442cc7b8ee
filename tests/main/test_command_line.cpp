// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"
#include "core/app_texts.h"
#include "gui/code_window/code_window.h"
#include "gui/page_details/page_details_window.h"
#include "support/code_window_probe.h"
#include "support/recording_platform.h"
#include "support/test_util.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace pw;

// The program as a terminal user runs it: its answers to --help and --version, with no display
// to show a window on; and the files it is given, opened as the File menus would.
class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
    void namesFilesFromTheCurrentFolder_data();
    void namesFilesFromTheCurrentFolder();
    void opensEachFileWhereItBelongs_data();
    void opensEachFileWhereItBelongs();
};

void TestCommandLine::answersWithoutADisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("locale"); // the user's
    QTest::addColumn<QString>("answer"); // a pattern the whole output must match
    // Anchored at both ends, so the whole output must match; \S* lets any folder path stand before
    // the program's name.
    const QString help = QStringLiteral("^Usage: \\S*pagewright \\[options\\] \\[FILE\\.\\.\\.\\]\\n"
                                        "Write simple web pages and edit their HTML\\.\\n"
                                        "[\\s\\S]*--help[\\s\\S]*--version[\\s\\S]*$");
    // The version is escaped so that its dots match only dots.
    const QString version = QStringLiteral("^Pagewright %1\\n$")
                                .arg(QRegularExpression::escape(QStringLiteral(PAGEWRIGHT_VERSION)));
    const QString c = QStringLiteral("C.UTF-8");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << c << help;
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << c << help;
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << c << version;
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << c << version;
    // A file named beside --version still gets only the version answer, with exit code 0.
    QTest::newRow("a file and --version")
        << QStringList{QStringLiteral("page.html"), QStringLiteral("--version")} << c << version;
    // LC_ALL alone picks the language here, since LANGUAGE is removed from the environment in the
    // test.
    QTest::newRow("--help in German")
        << QStringList{QStringLiteral("--help")} << QStringLiteral("de_DE.UTF-8")
        << QStringLiteral(u"^Aufruf: \\S*pagewright \\S+ \\[DATEI\\.\\.\\.\\]\\n"
                          u"Einfache Webseiten schreiben und ihr HTML bearbeiten\\.\\n"
                          u"[\\s\\S]*Zeigt diese Hilfe an\\.[\\s\\S]*Zeigt Versionsinformation an"
                          u"[\\s\\S]*$");
}

void TestCommandLine::answersWithoutADisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, locale);
    QFETCH(QString, answer);
    // Every display variable is removed, so the answer must come without any window system;
    // LANGUAGE is removed so it cannot override LC_ALL.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LC_ALL"), locale);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(PW_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(30000));
    const QString said = QString::fromLocal8Bit(program.readAllStandardOutput());
    // On failure the message shows standard output and then standard error, to tell why the
    // program failed.
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
             qPrintable(said + QString::fromLocal8Bit(program.readAllStandardError())));
    // Only standard output is matched; what went to standard error plays no part.
    QVERIFY2(QRegularExpression(answer).match(said).hasMatch(), qPrintable(said));
}

void TestCommandLine::namesFilesFromTheCurrentFolder_data() {
    QTest::addColumn<QStringList>("arguments"); // after the program's name
    QTest::addColumn<QStringList>("files");     // relative ones from the current folder
    QTest::newRow("none") << QStringList() << QStringList();
    QTest::newRow("relative, in order")
        << QStringList{QStringLiteral("b.html"), QStringLiteral("sub/a.txt")}
        << QStringList{QStringLiteral("b.html"), QStringLiteral("sub/a.txt")};
    QTest::newRow("absolute") << QStringList{QStringLiteral("/srv/www/index.html")}
                              << QStringList{QStringLiteral("/srv/www/index.html")};
    QTest::newRow("a name with blanks stays one file")
        << QStringList{QStringLiteral("my page.html")} << QStringList{QStringLiteral("my page.html")};
    QTest::newRow("after --, a name that starts with a dash")
        << QStringList{QStringLiteral("--"), QStringLiteral("-v.html")}
        << QStringList{QStringLiteral("-v.html")};
    QTest::newRow("an option Qt did not take is no file")
        << QStringList{QStringLiteral("--unknown"), QStringLiteral("a.html")}
        << QStringList{QStringLiteral("a.html")};
}

// Each expected file is made absolute against the current folder; an absolute name passes through
// absoluteFilePath unchanged, e.g. /srv/www/index.html stays as it is.
void TestCommandLine::namesFilesFromTheCurrentFolder() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, files);
    QStringList expected;
    for (const QString& file : std::as_const(files))
        expected << QDir::current().absoluteFilePath(file);
    // The program's name is put first, as in argv, and must not show up among the files.
    QCOMPARE(namedFiles(QStringList{QStringLiteral("pagewright")} + arguments), expected);
}

namespace {

// The files the opening cases name, in a folder of their own.
const QList<std::pair<const char*, QByteArray>> kFiles = {
    {"page.txt", "\"Home\"\r\n\"Welcome\"\r\n\"a\"\r\n\"b\"\r\n\"c\"\r\n\"d\"\r\n\"e\"\r\n\"f\"\r\n"},
    {"other.txt", "\"Other\"\r\n\"x\"\r\n\"a\"\r\n\"b\"\r\n\"c\"\r\n\"d\"\r\n\"e\"\r\n\"f\""},
    {"short.html", "<P>short</P>"},
    // Eight lines and more, none empty: the page details reader alone would take it.
    {"long.html", "<HTML>\r\n<HEAD>\r\n<TITLE>t</TITLE>\r\n</HEAD>\r\n<BODY>\r\n<P>long</P>\r\n"
                  "</BODY>\r\n</HTML>\r\n<!-- end -->"},
    {"quoted.html", "\"<P>\"\r\n\"1\"\r\n\"2\"\r\n\"3\"\r\n\"4\"\r\n\"5\"\r\n\"6\"\r\n<P>7"},
};

} // namespace

void TestCommandLine::opensEachFileWhereItBelongs_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("endAfter"); // the program ends as that code window closes; 0 never
    QTest::addColumn<QString>("page"); // the file in the page details window
    QTest::addColumn<QStringList>("code"); // the files in code windows, in order
    QTest::addColumn<QStringList>("errors"); // the files a file error names, in order
    // Turns C strings into a QStringList; list({}) gives an empty one.
    const auto list = [](std::initializer_list<const char*> names) {
        QStringList result;
        for (const char* name : names)
            result << QString::fromLatin1(name);
        return result;
    };
    QTest::newRow("a page details file") << list({"page.txt"}) << 0 << QStringLiteral("page.txt")
                                         << list({}) << list({});
    QTest::newRow("without a final line end")
        << list({"other.txt"}) << 0 << QStringLiteral("other.txt") << list({}) << list({});
    QTest::newRow("an HTML file") << list({"short.html"}) << 0 << QString()
                                  << list({"short.html"}) << list({});
    QTest::newRow("eight lines of HTML are no page")
        << list({"long.html"}) << 0 << QString() << list({"long.html"}) << list({});
    QTest::newRow("one unquoted line of eight makes it no page")
        << list({"quoted.html"}) << 0 << QString() << list({"quoted.html"}) << list({});
    // The page details file is loaded wherever it stands in the list, and code windows open in the
    // order the HTML files are named.
    QTest::newRow("the page first, then each HTML file in turn")
        << list({"short.html", "page.txt", "long.html"}) << 0 << QStringLiteral("page.txt")
        << list({"short.html", "long.html"}) << list({});
    // Only the first page details file goes to the page details window; the second opens as text
    // in a code window.
    QTest::newRow("a second page details file as text")
        << list({"page.txt", "other.txt"}) << 0 << QStringLiteral("page.txt")
        << list({"other.txt"}) << list({});
    QTest::newRow("a missing file") << list({"missing.html"}) << 0 << QString() << list({})
                                    << list({"missing.html"});
    QTest::newRow("a folder") << list({"folder"}) << 0 << QString() << list({})
                              << list({"folder"});
    // The missing file and the folder each raise a file error, in the order they were named,
    // without stopping the other files.
    QTest::newRow("errors first, the other files still open")
        << list({"short.html", "missing.html", "page.txt", "folder"}) << 0
        << QStringLiteral("page.txt") << list({"short.html"}) << list({"missing.html", "folder"});
    // With endAfter 1 the first code window hides the main window as it closes, so long.html must
    // never open.
    QTest::newRow("no window after the program ends")
        << list({"short.html", "long.html"}) << 1 << QString() << list({"short.html"})
        << list({});
}

void TestCommandLine::opensEachFileWhereItBelongs() {
    QFETCH(QStringList, files);
    QFETCH(int, endAfter);
    QFETCH(QString, page);
    QFETCH(QStringList, code);
    QFETCH(QStringList, errors);
    // missing.html is never written and folder is a real directory, so those rows reach the error
    // paths.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const auto& [name, bytes] : kFiles)
        test::writeBytes(dir.filePath(QString::fromLatin1(name)), bytes);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const auto path = [&dir](const QString& name) { return dir.filePath(name); };
    // Names not in kFiles, such as missing.html, give empty bytes.
    const auto bytesOf = [](const QString& name) {
        for (const auto& [file, bytes] : kFiles)
            if (name == QLatin1String(file))
                return bytes;
        return QByteArray();
    };

    test::RecordingPlatform desktop;
    desktop.folder = dir.path();
    // Settings come from files under the temporary folder, so each row starts from the same state.
    PageDetailsWindow window(desktop.platform(), SettingsFiles::forProgramFolder(dir.path()));
    window.show();
    QStringList opened;
    QObject::connect(&window, &PageDetailsWindow::codeWindowOpened, [&](CodeWindow* codeWindow) {
        // Closed first thing once it shows, so a failed check below cannot leave it open.
        QTimer::singleShot(0, codeWindow, [&, codeWindow] {
            desktop.answers << MsgAnswer::No; // closing asks whether to save it
            // opened already holds this window's name when this runs, so endAfter 1 matches on the
            // first window, and 0 never matches.
            if (opened.size() == endAfter)
                window.hide(); // as Exit ends the program
            codeWindow->close();
        });
        // The file name is taken from the window title, e.g. a title for long.html gives
        // long.html.
        const QString name = QFileInfo(codeWindow->windowTitle()).fileName();
        opened << name;
        // The code window holds the file, unmodified, not the page generated under it.
        QCOMPARE(codeWindow->windowTitle(), windowTitleFor(path(name)));
        // A trailing CR LF is not expected in the text: a file ending in "\r\n" is compared
        // without those 2 bytes, and all other bytes must match.
        QCOMPARE(codeWindow->text(), QString::fromUtf8(bytesOf(name)).chopped(
                                         bytesOf(name).endsWith("\r\n") ? 2 : 0));
        QVERIFY(!test::codeModified(*codeWindow));
    });
    QStringList named;
    for (const QString& file : std::as_const(files))
        named << path(file);
    // Code windows are opened, checked and closed while this call runs, so opened is complete once
    // it returns.
    openNamedFiles(window, desktop.platform(), named);

    QCOMPARE(opened, code);
    // With no page details file the window must hold no file at all.
    QCOMPARE(window.currentFile(), page.isEmpty() ? QString() : path(page));
    if (!page.isEmpty())
        QCOMPARE(test::pageDetailsBoxes(&window).first()->text(),
                 QString::fromUtf8(bytesOf(page).mid(1, bytesOf(page).indexOf('"', 1) - 1)));
    QStringList errorsSeen;
    // Only file error messages count; each file name is cut from the detail text between the curly
    // quotes U+201C and U+201D, then reduced to its file name.
    for (const test::RecordingPlatform::AskedMessage& asked : std::as_const(desktop.messages))
        if (asked.message.title == fileErrorTitle())
            errorsSeen << QFileInfo(asked.message.detail.section(QChar(0x201C), 1).section(
                                        QChar(0x201D), 0, 0))
                              .fileName();
    QCOMPARE(errorsSeen, errors);
    // The recording platform's count of unscripted messages must stay at zero.
    QCOMPARE(desktop.unscriptedMessages, 0);
}

// QTEST_MAIN supplies main, which runs every slot above with each of its data rows.
QTEST_MAIN(TestCommandLine)
#include "test_command_line.moc"
