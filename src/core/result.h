// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <utility>

namespace pw {

// Why something could not be done: what failed, in words the user can act on, and the
// system's (or the file format's) reason, shown as the message's second line.
struct Failure {
    QString message; // e.g. Could not save “/home/ann/page.html”
    QString reason;  // e.g. No space left on device

    // Both as one sentence, the way a message box's detail shows them.
    QString text() const {
        if (message.isEmpty())
            return reason;
        if (reason.isEmpty())
            return message;
        return message + QStringLiteral(": ") + reason;
    }
};

// The outcome of every operation that can fail: its value, or the failure. The one error path
// of the program: operations return it, windows show its text, nothing is kept aside.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : failure_(std::move(failure)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    const T& value() const& {
        Q_ASSERT(ok());
        return *value_;
    }
    T& value() & {
        Q_ASSERT(ok());
        return *value_;
    }
    T&& value() && {
        Q_ASSERT(ok());
        return std::move(*value_);
    }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    const Failure& failure() const { return failure_; }
    QString errorText() const { return failure_.text(); }

private:
    std::optional<T> value_;
    Failure failure_;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : ok_(false), failure_(std::move(failure)) {}

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }

    const Failure& failure() const { return failure_; }
    QString errorText() const { return failure_.text(); }

private:
    bool ok_ = true;
    Failure failure_;
};

} // namespace pw
