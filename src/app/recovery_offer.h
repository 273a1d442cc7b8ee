// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recovery/recovery_store.h"
#include "gui/platform/platform.h"

#include <QDateTime>
#include <optional>

namespace pw {

struct OfferedCopy {
    std::optional<RecoveryCopy> copy; // what the user chose to recover
    QString file;                     // its file, to remove once this run has taken it over
};

// Asks once whether to recover the unsaved work of an earlier run. A damaged copy is reported
// and kept, never applied. Recover gives the newest whole copy (older ones are discarded);
// Discard moves them all to discarded/; any other answer leaves them for the next start.
OfferedCopy offerEarlierCopies(Platform& platform, EarlierCopies& earlier, const QDateTime& now);

} // namespace pw
