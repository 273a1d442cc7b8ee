// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

namespace pw {

// SIGTERM, SIGHUP and SIGINT, delivered as a Qt signal from the event loop. The handler only
// writes the signal's number into a pipe; everything else happens in endRequested's slots,
// where any function may be called. Nested event loops (a modal window's) read the pipe too.
class EndingSignals : public QObject {
    Q_OBJECT
public:
    EndingSignals();
    ~EndingSignals() override;

Q_SIGNALS:
    void endRequested(int signalNumber);

private:
    void readPipe();
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace pw
