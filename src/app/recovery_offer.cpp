// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recovery_offer.h"

#include <QCoreApplication>
#include <QList>

namespace pw {

namespace {

// Uses the same context as the QT_TRANSLATE_NOOP mark below, so the question's text is found in
// the translations.
QString translated(const char* text) {
    return QCoreApplication::translate("pw::RecoveryOffer", text);
}

} // namespace

OfferedCopy offerEarlierCopies(Platform& platform, EarlierCopies& earlier, const QDateTime& now) {
    QList<std::pair<QString, RecoveryCopy>> whole;
    for (const QString& file : earlier.files()) {
        Result<RecoveryCopy> read = EarlierCopies::read(file);
        // A copy that cannot be read is reported and left out, so it is neither offered nor
        // discarded.
        if (read)
            whole.append({file, std::move(*read)});
        else
            platform.messages.show(nullptr, Message::fileError(read.errorText()));
    }
    if (whole.isEmpty())
        return {};
    Message question{translated(QT_TRANSLATE_NOOP("pw::RecoveryOffer", "Pagewright closed without saving your changes. Recover them?")),
                     {},
                     MsgButtons::RecoverDiscard,
                     MsgIcon::Question,
                     {}};
    const MsgAnswer answer = platform.messages.show(nullptr, question);
    // Any answer but Yes or No leaves every copy for a later start.
    if (answer != MsgAnswer::Yes && answer != MsgAnswer::No)
        return {};
    OfferedCopy offered;
    // Yes takes the first readable copy out of whole, so the loop below does not discard its file
    // and the caller can remove it.
    if (answer == MsgAnswer::Yes) {
        offered.file = whole.first().first;
        offered.copy = std::move(whole.first().second);
        whole.removeFirst();
    }
    for (const auto& [file, copy] : whole) {
        // A failed discard is reported and the remaining copies are still discarded.
        if (const Result<void> moved = earlier.discard(file, now); !moved)
            platform.messages.show(nullptr, Message::fileError(moved.errorText()));
    }
    return offered;
}

} // namespace pw
