// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/html/page_generator.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace pw::bench {

constexpr qsizetype kMiB = qsizetype(1024) * 1024;

// HTML-like text of exactly `bytes` bytes: lines of 60 to 100 characters ending in CR LF,
// mostly ASCII with an accented word now and then, always valid UTF-8. The same size always
// gives the same bytes, so runs compare.
QByteArray sampleHtml(qsizetype bytes);

// sampleHtml(), made once per size and kept for the whole run.
const QByteArray& cachedSampleHtml(qsizetype bytes);

// Eight page details of the length a person types.
PageDetails samplePageDetails();

// The folder every benchmark writes into; files there are removed by the benchmark that made
// them, the folder itself at the end of the run.
QString benchFolder();
void setBenchFolder(const QString& folder);

// Steady-clock seconds, for timing parts of one iteration by hand.
double nowSeconds();

// The floor for a write: open, write, close of the same bytes (and fdatasync before close
// when sync is set). Returns false on any failure.
bool rawWrite(const QString& path, const QByteArray& bytes, bool sync);

// The floor for a read: open, fstat, read into one buffer, close.
std::optional<QByteArray> rawRead(const QString& path);

// Puts dirty pages of earlier steps on the disk, so background writeback does not land inside
// the next timed step. Never timed.
void settleDisk();

} // namespace pw::bench
