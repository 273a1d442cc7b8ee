// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/platform/platform.h"

#include <QString>

class QWidget;

namespace pw {

// A save written in place that was cut off (the program killed, the machine stopped) can
// leave the file torn, with a complete copy of its earlier content beside it. Opening such a
// file offers that copy first, so nobody goes on editing a torn file while the whole one is
// thrown away by the next save.
enum class InterruptedSave { None, Restored, Kept, Cancelled, Failed };

struct InterruptedSaveOutcome {
    InterruptedSave what = InterruptedSave::None;
    QString error; // why the copy could not be put back, for Failed
    // Whether opening the file may go on.
    bool mayOpen() const {
        return what != InterruptedSave::Cancelled && what != InterruptedSave::Failed;
    }
};

// Asks, when the file has such a copy, whether to put it back before the file is opened:
// Yes puts it back, No opens the file as it is and keeps the copy, Cancel opens nothing.
InterruptedSaveOutcome offerInterruptedSave(Platform& platform, QWidget* parent,
                                            const QString& path);

} // namespace pw
