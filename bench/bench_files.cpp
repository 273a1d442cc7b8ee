// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file writes and reads of HTML-like text through the program's safe helpers, each
// against the raw system calls on the same bytes in the same folder.

#include "bench_support.h"
#include "page_sizes.h"

#include "core/io/file_io.h"
#include "core/text/text_encoding.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <array>
#include <functional>

using namespace pw::bench;

namespace {

double timed(const std::function<bool()>& step, bool& ok) {
    const double start = nowSeconds();
    ok = step() && ok;
    return nowSeconds() - start;
}

// The three writes of one size take turns in a rotating order, with the disk settled before
// each, so neither the page cache nor background writeback favours one of them.
void BM_WriteFileSafely(benchmark::State& state) {
    const QByteArray& bytes = cachedSampleHtml(state.range(0) * kMiB);
    const QString safePath = benchFolder() + QStringLiteral("/safe.htm");
    const QString rawPath = benchFolder() + QStringLiteral("/raw.htm");
    const QString rawSyncPath = benchFolder() + QStringLiteral("/raw-sync.htm");
    // A save replaces an existing file, so every target exists before the first timed step.
    bool ok = rawWrite(safePath, bytes, false) && rawWrite(rawPath, bytes, false) &&
              rawWrite(rawSyncPath, bytes, false);
    double safe = 0, raw = 0, rawSync = 0;
    int turn = 0;
    for (auto _ : state) {
        double safeStep = 0;
        const std::array<std::function<void()>, 3> steps = {
            [&] {
                safeStep = timed([&] { return bool(pw::writeFileSafely(safePath, bytes)); }, ok);
            },
            [&] { raw += timed([&] { return rawWrite(rawPath, bytes, false); }, ok); },
            [&] { rawSync += timed([&] { return rawWrite(rawSyncPath, bytes, true); }, ok); }};
        for (int i = 0; i < 3; ++i) {
            settleDisk();
            steps[(turn + i) % 3]();
        }
        ++turn;
        safe += safeStep;
        state.SetIterationTime(safeStep);
    }
    if (!ok)
        state.SkipWithError("a write failed");
    const double n = double(state.iterations());
    state.counters["raw_ms"] = raw / n * 1e3;
    state.counters["raw_sync_ms"] = rawSync / n * 1e3;
    state.counters["x_raw"] = safe / raw;
    state.counters["x_raw_sync"] = safe / rawSync;
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    for (const QString& path : {safePath, rawPath, rawSyncPath})
        QFile::remove(path);
    settleDisk();
}
BENCHMARK(BM_WriteFileSafely)->Apply(overPageSizes)->MinTime(2.0)->Unit(benchmark::kMillisecond);

// Reads come from the page cache (the file was just written), as when a page saved a moment
// ago is opened again; the floor reads the same cached bytes.
void BM_ReadAndDecode(benchmark::State& state) {
    const QByteArray& bytes = cachedSampleHtml(state.range(0) * kMiB);
    const QString path = benchFolder() + QStringLiteral("/read.htm");
    bool ok = rawWrite(path, bytes, true);
    // The sample is valid UTF-8, so both paths must give the same characters (less the last
    // line end, which Open takes off); a fallback to another encoding would show up here.
    if (ok && pw::decodeFile(bytes, pw::TextFileKind::Html).format.encoding !=
                  pw::FileEncoding::Utf8)
        ok = false;
    double read = 0, decode = 0, floor = 0;
    int turn = 0;
    for (auto _ : state) {
        double readStep = 0, decodeStep = 0;
        const auto safePath = [&] {
            double start = nowSeconds();
            pw::Result<QByteArray> result = pw::readFileSafely(path);
            readStep = nowSeconds() - start;
            ok = ok && bool(result);
            start = nowSeconds();
            const QString text =
                pw::decodeFile(result ? *result : QByteArray(), pw::TextFileKind::Html).text;
            decodeStep = nowSeconds() - start;
            benchmark::DoNotOptimize(text.constData());
        };
        const auto floorPath = [&] {
            const double start = nowSeconds();
            const std::optional<QByteArray> raw = rawRead(path);
            const QString text = QString::fromUtf8(raw.value_or(QByteArray()));
            floor += nowSeconds() - start;
            benchmark::DoNotOptimize(text.constData());
            ok = ok && raw.has_value();
        };
        if (turn++ % 2 == 0) {
            safePath();
            floorPath();
        } else {
            floorPath();
            safePath();
        }
        read += readStep;
        decode += decodeStep;
        state.SetIterationTime(readStep + decodeStep);
    }
    if (!ok)
        state.SkipWithError("a read failed or the sample did not decode as UTF-8");
    const double n = double(state.iterations());
    state.counters["read_ms"] = read / n * 1e3;
    state.counters["decode_ms"] = decode / n * 1e3;
    state.counters["raw_ms"] = floor / n * 1e3;
    state.counters["x_raw"] = (read + decode) / floor;
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    QFile::remove(path);
}
BENCHMARK(BM_ReadAndDecode)->Apply(overPageSizes)->MinTime(2.0)->Unit(benchmark::kMillisecond);

} // namespace
