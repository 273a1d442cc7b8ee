// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark program: every figure goes through the code a user's command runs, and where a
// physical floor exists the same benchmark measures it in the same iterations, so the ratio
// holds even when the machine is busy with other work.

#include "bench_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <sys/vfs.h>

namespace {

// A folder on tmpfs would make every fdatasync free and the safe-write figures meaningless.
bool isTmpfs(const QString& folder) {
    struct statfs info {};
    constexpr long kTmpfsMagic = 0x01021994;
    return ::statfs(QFile::encodeName(folder).constData(), &info) == 0 &&
           long(info.f_type) == kTmpfsMagic;
}

// The offscreen platform warns each time a window is shown; the figures need no such line.
QtMessageHandler gQtHandler = nullptr;
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message != QLatin1String("This plugin does not support propagateSizeHints()"))
        gQtHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv) {
    // glibc raises its mmap threshold after the first large block is freed, up to 32 MiB, so in
    // a loop a 10 MiB buffer is served from already-touched heap while a 50 MiB one is fresh
    // memory every time. A user opens a file once, into fresh memory: fixing the threshold at
    // its start value gives every size that first-open cost, and keeps sizes comparable.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    benchmark::AddCustomContext("malloc", "mmap threshold fixed at 128 KiB (every large buffer "
                                          "is fresh memory, as on a first open)");
    // Headless unless the caller chose a platform; windows are created but never need a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    gQtHandler = qInstallMessageHandler(quietOffscreen);
    QApplication app(argc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // PW_BENCH_DIR chooses the disk the file benchmarks write to; by default the system's
    // temporary folder.
    const QString parent = qEnvironmentVariableIsEmpty("PW_BENCH_DIR")
                               ? QDir::tempPath()
                               : qEnvironmentVariable("PW_BENCH_DIR");
    QTemporaryDir folder(parent + QStringLiteral("/pagewright-bench-XXXXXX"));
    if (!folder.isValid()) {
        std::fprintf(stderr, "Cannot create a folder for the benchmark files in %s\n",
                     qPrintable(parent));
        return 1;
    }
    pw::bench::setBenchFolder(folder.path());
    benchmark::AddCustomContext("bench_folder", folder.path().toStdString());
    if (isTmpfs(folder.path()))
        std::fprintf(stderr,
                     "Warning: %s is on tmpfs; fdatasync costs nothing there. "
                     "Set PW_BENCH_DIR to a folder on a disk.\n",
                     qPrintable(folder.path()));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
