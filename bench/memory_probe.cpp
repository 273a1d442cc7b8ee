// SPDX-License-Identifier: GPL-3.0-or-later
// Peak memory of one scenario in a fresh process, against the size of the file it works on.
// The sample file is made by a child process first, so making it does not count.
//
//   pw_memory_probe SCENARIO MIB
//
// Scenarios:
//   read-decode   the file read through readFileSafely and decoded with decodeFile, the text
//                 kept, as the open command holds it before it reaches a window
//   code-window   the file opened with the code window's Open HTML command into a shown code
//                 window and painted, as a user opens it

#include "bench_support.h"
#include "peak_rss.h"

#include "core/io/file_io.h"
#include "core/text/text_encoding.h"
#include "gui/code_window/code_window.h"
#include "support/code_window_probe.h"
#include "support/recording_platform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Scenario = std::function<bool(const QString& path)>;

const std::map<std::string, Scenario>& scenarios() {
    static const std::map<std::string, Scenario> table = {
        {"read-decode",
         [](const QString& path) {
             static QString kept; // held until the measurement is taken
             const pw::Result<QByteArray> read = pw::readFileSafely(path);
             if (!read)
                 return false;
             kept = pw::decodeFile(*read, pw::TextFileKind::Html).text;
             return !kept.isEmpty();
         }},
        {"code-window",
         [](const QString& path) {
             // Kept open until the measurement is taken, and past the application's end: a
             // window must not outlive it, so it is never destroyed.
             auto& desktop = *new pw::test::RecordingPlatform;
             auto& window = *new pw::CodeWindow(desktop.platform());
             window.show();
             if (!QTest::qWaitForWindowExposed(&window))
                 return false;
             desktop.fileAnswers = {path};
             pw::test::runCommand(window, QStringLiteral("mnuHTMLFileItem1")); // Open HTML
             QCoreApplication::sendPostedEvents();
             window.repaint();
             // The editor's own count, so that checking takes no copy of the text.
             const qint64 size = QFileInfo(path).size();
             return desktop.messages.isEmpty() &&
                    pw::test::codeEditor(window)->bytes().size() > size / 2;
         }},
    };
    return table;
}

int usage() {
    std::fprintf(stderr, "usage: pw_memory_probe SCENARIO MIB\nscenarios:");
    for (const auto& entry : scenarios())
        std::fprintf(stderr, " %s", entry.first.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || !scenarios().count(argv[1]) || std::atoi(argv[2]) <= 0)
        return usage();
    const std::string name = argv[1];
    const qsizetype bytes = qsizetype(std::atoi(argv[2])) * pw::bench::kMiB;

    const char* tmp = std::getenv("PW_BENCH_DIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/pagewright-memory-XXXXXX";
    if (!::mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const QString path = QString::fromStdString(folder) + QStringLiteral("/sample.htm");

    // No threads exist yet, so a plain fork is safe; the child's memory is its own.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(pw::bench::rawWrite(path, pw::bench::sampleHtml(bytes), false) ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "could not write the sample file\n");
        return 1;
    }

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int64_t baseline = pw::bench::peakRssBytes();
    const bool ok = scenarios().at(name)(path);
    const int64_t peak = pw::bench::peakRssBytes();
    const int64_t current = pw::bench::currentRssBytes();

    QFile::remove(path);
    QDir().rmdir(QString::fromStdString(folder));
    if (!ok) {
        std::fprintf(stderr, "scenario %s failed\n", name.c_str());
        return 1;
    }
    const double mib = 1024.0 * 1024.0;
    std::printf("%s, %lld MiB file: peak RSS %.1f MiB (before the scenario %.1f MiB, at the end "
                "%.1f MiB)\n  peak per file byte %.2f, added per file byte %.2f\n",
                name.c_str(), static_cast<long long>(bytes / pw::bench::kMiB), peak / mib,
                baseline / mib, current / mib, double(peak) / double(bytes),
                double(peak - baseline) / double(bytes));
    return 0;
}
