// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include "app/translations.h"
#include "core/io/file_io.h"
#include "core/page_details/page_details_file.h"
#include "gui/page_details/page_details_window.h"
#include "gui/platform/platform.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QStringList>

#include <cstdio>

namespace pw {

namespace {

struct Options {
    QCommandLineOption help;
    QCommandLineOption version;
};

// The program's options and arguments, described in the language of the translators
// installed so far.
Options describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(QCoreApplication::translate(
        "pw::CommandLine", "Write simple web pages and edit their HTML."));
    // Qt's own options are single-dash words (-platform, -reverse), not bundles of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Not Qt's help option: its --help-all would list options that only a QApplication knows.
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
        QCoreApplication::translate("pw::CommandLine", "Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("files"),
        QCoreApplication::translate("pw::CommandLine",
                                    "Page details files and HTML files to open."),
        QCoreApplication::translate("pw::CommandLine", "[FILE...]"));
    return {help, version};
}

} // namespace

std::optional<int> answerCommandLine(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser probe;
    const Options asked = describe(probe);
    probe.parse(arguments);
    const bool help = probe.isSet(asked.help);
    if (!help && !probe.isSet(asked.version))
        return std::nullopt;
    // Only the answer needs an application object (for the program's name and the
    // translations), and a core one needs no display; the windowed application is made
    // afterwards, if at all.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pagewright"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PAGEWRIGHT_VERSION));
    loadTranslations();
    QCommandLineParser parser;
    describe(parser);
    const QString answer = help ? parser.helpText()
                                : QCoreApplication::applicationName() + QLatin1Char(' ') +
                                      QCoreApplication::applicationVersion() + QLatin1Char('\n');
    const QByteArray bytes = answer.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

QStringList namedFiles(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // An option QApplication left (a mistyped one) is not a file; "--" ends the options, so
    // a file whose name starts with a dash can still be named.
    parser.parse(arguments);
    QStringList files;
    for (const QString& name : parser.positionalArguments())
        if (!name.isEmpty())
            files << QFileInfo(name).absoluteFilePath();
    return files;
}

bool isPageDetailsFile(const QByteArray& bytes) {
    if (!decodePageDetails(bytes))
        return false;
    const QString text = decodeFile(bytes, TextFileKind::PageDetails).text;
    const QLatin1Char quote('"');
    qsizetype pos = 0;
    for (int line = 0; line < kPageDetailsLineCount; ++line) {
        qsizetype end = text.indexOf(QLatin1Char('\r'), pos);
        if (end < 0)
            end = text.size();
        const QStringView value = QStringView(text).sliced(pos, end - pos);
        if (value.size() < 2 || !value.startsWith(quote) || !value.endsWith(quote))
            return false;
        pos = end + 1;
        if (pos < text.size() && text.at(pos) == QLatin1Char('\n'))
            ++pos;
    }
    return true;
}

void openNamedFiles(PageDetailsWindow& window, Platform& platform, const QStringList& files) {
    QString pageFile;
    QStringList codeFiles;
    for (const QString& path : files) {
        const Result<QByteArray> bytes = readFileSafely(path);
        if (!bytes)
            platform.messages.show(&window, Message::fileError(bytes.failure().text()));
        else if (pageFile.isEmpty() && isPageDetailsFile(*bytes))
            pageFile = path;
        else
            codeFiles << path;
    }
    // The page first: each code window is made over the page it generates.
    if (!pageFile.isEmpty())
        window.openNamed(pageFile);
    const QPointer<PageDetailsWindow> alive(&window);
    for (const QString& path : std::as_const(codeFiles)) {
        // Exit in a code window ends the program: no further window opens.
        if (!alive || !alive->isVisible())
            return;
        window.openHtmlFile(path);
    }
}

} // namespace pw
