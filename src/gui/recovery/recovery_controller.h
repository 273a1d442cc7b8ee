// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recovery/recovery_copy.h"
#include "core/recovery/recovery_store.h"
#include "gui/platform/platform.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

namespace pw {

class CodeWindow;
class PageDetailsWindow;

// How long after a change the copy is written. Typing goes on meanwhile: the copy is written
// this long after the first change it does not hold yet, so it is never older than this (and
// the write) while there is unsaved work, and never written more than once in this time. A text
// so large that taking it stalls the window stretches the delay to twenty times that stall.
constexpr int kRecoveryDelayMs = 1500;

// Keeps this program's recovery copy in step with its windows: the page details window and
// the code window it opens. A change only starts a timer; the copy is made when it fires:
// written while either window holds unsaved changes, removed once neither does (saved, or the
// changes thrown away). The window thread only takes the windows' state; hashing, writing and
// syncing it to disk happen on a thread of their own, one write at a time, in order, so a
// large text never stalls typing for the length of a disk write.
class RecoveryController : public QObject {
    Q_OBJECT
public:
    RecoveryController(PageDetailsWindow& window, RecoveryPlace& place, Platform& platform,
                       int delayMs = kRecoveryDelayMs);
    ~RecoveryController() override;

    // Brings the copy up to date at once, after any write on its way, and returns when it is
    // on disk; false when it could not be written.
    bool update();
    // The program ends without questions (a signal, the session's end): the copy is brought up
    // to date one last time and then kept, whatever the windows do while they go.
    void endWithoutQuestions();
    // The program ended through its own Exit: whatever was not saved, the user chose to leave.
    void endNormally();
    bool endedWithoutQuestions() const { return ending_ && kept_; }

    // What the windows hold now.
    RecoveryCopy currentCopy() const;

private:
    void watchCodeWindow(CodeWindow* window);
    void changed();
    // The timer's work: the state now, handed to the writing thread.
    void startUpdate();
    void updated(const Result<void>& done);
    void notice(const Failure& failure);

    PageDetailsWindow& window_;
    RecoveryPlace& place_;
    Platform& platform_;
    QPointer<CodeWindow> code_;
    const int delayMs_;
    QTimer timer_;
    QThreadPool writer_; // one thread: writes and removals keep their order
    bool busy_ = false;  // a write or removal is on its way
    bool again_ = false; // the timer fired while it was: one more once it is done
    bool ending_ = false;
    bool kept_ = false;
    bool noticeShown_ = false;
};

// Puts a recovered copy back: the page details, with file name and modified flag; then, when
// the copy has a code window, one opened with the recovered text, file name, storage and
// modified flag, shown modally (openRecoveredCode returns when it closes).
void applyRecoveredPage(PageDetailsWindow& window, const RecoveryCopy& copy);
void openRecoveredCode(PageDetailsWindow& window, const RecoveredCode& code);

} // namespace pw
