// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/interrupted_save.h"

#include "core/io/file_io.h"

#include <QDir>
#include <QObject>

namespace pw {

InterruptedSaveOutcome offerInterruptedSave(Platform& platform, QWidget* parent,
                                            const QString& path) {
    const QString backup = interruptedSaveBackup(path);
    if (backup.isEmpty())
        return {};
    const MsgAnswer answer = platform.messages.show(
        parent,
        Message::yesNoCancel(
            QObject::tr("A save of \u201C%1\u201D was cut off before it finished, so the file "
                        "may be incomplete. A copy of the file from before that save was kept "
                        "in \u201C%2\u201D.\n\nPut that copy back before opening the file?")
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(backup)),
            QObject::tr("Interrupted Save")));
    switch (answer) {
    case MsgAnswer::Yes: {
        const Result<void> restored = restoreInterruptedSave(path);
        if (!restored)
            return {InterruptedSave::Failed, restored.errorText()};
        return {InterruptedSave::Restored, {}};
    }
    case MsgAnswer::No:
        return {InterruptedSave::Kept, {}};
    default:
        return {InterruptedSave::Cancelled, {}};
    }
}

} // namespace pw
