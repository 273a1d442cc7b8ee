// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file, read at every start and written by the Settings dialog's OK.

#include "bench_support.h"

#include "core/settings/settings_file.h"

#include <QFile>

#include <benchmark/benchmark.h>

using namespace pw::bench;

namespace {

pw::SettingsRecord sampleRecord() {
    pw::SettingsRecord record = samplePageDetails();
    record.webText.clear(); // the settings keep no page text
    return record;
}

void BM_ReadSettings(benchmark::State& state) {
    const QString path = benchFolder() + QStringLiteral("/settings.txt");
    bool ok = bool(pw::WriteSettings(path, sampleRecord()));
    for (auto _ : state) {
        const pw::SettingsRecord record = pw::ReadSettings(path).value();
        ok = ok && !record.title.isEmpty();
        benchmark::DoNotOptimize(record.title.constData());
    }
    if (!ok)
        state.SkipWithError("the settings did not read back");
    QFile::remove(path);
}
BENCHMARK(BM_ReadSettings)->Unit(benchmark::kMicrosecond);

// Dominated by the sync that makes the save durable; the floor writes the same 1792 bytes with
// fdatasync, in turns with the real write.
void BM_WriteSettings(benchmark::State& state) {
    const QString path = benchFolder() + QStringLiteral("/settings.txt");
    const QString rawPath = benchFolder() + QStringLiteral("/settings-raw.txt");
    const pw::SettingsRecord record = sampleRecord();
    const QByteArray recordBytes = pw::encodeSettings(record, QByteArray());
    bool ok = bool(pw::WriteSettings(path, record)) && rawWrite(rawPath, recordBytes, true);
    double safe = 0, floor = 0;
    int turn = 0;
    for (auto _ : state) {
        double safeStep = 0;
        const auto safeWrite = [&] {
            const double start = nowSeconds();
            ok = bool(pw::WriteSettings(path, record)) && ok;
            safeStep = nowSeconds() - start;
        };
        const auto rawWriteStep = [&] {
            const double start = nowSeconds();
            ok = rawWrite(rawPath, recordBytes, true) && ok;
            floor += nowSeconds() - start;
        };
        if (turn++ % 2 == 0) {
            safeWrite();
            rawWriteStep();
        } else {
            rawWriteStep();
            safeWrite();
        }
        safe += safeStep;
        state.SetIterationTime(safeStep);
    }
    if (!ok)
        state.SkipWithError("a settings write failed");
    state.counters["raw_sync_ms"] = floor / double(state.iterations()) * 1e3;
    state.counters["x_raw_sync"] = safe / floor;
    QFile::remove(path);
    QFile::remove(rawPath);
}
BENCHMARK(BM_WriteSettings)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
