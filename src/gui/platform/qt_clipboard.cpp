// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/qt_platform.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#if defined(PW_HAVE_XCB) && QT_CONFIG(xcb)
#include <qguiapplication_platform.h>
#include <xcb/xcb.h>
#define PW_ASK_X11_OWNER 1
#endif

#include <cstdlib>
#include <cstring>

namespace pw {

void QtClipboard::clear() {
    QGuiApplication::clipboard()->clear();
}

void QtClipboard::setText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

namespace {

#ifdef PW_ASK_X11_OWNER

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Catches the owner's answer among the events Qt reads from the X server.
class SelectionAnswer final : public QAbstractNativeEventFilter {
public:
    SelectionAnswer(xcb_window_t requestor, QEventLoop& loop)
        : requestor_(requestor), loop_(loop) {}
    bool answered = false;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
            return false;
        const auto* notify = static_cast<const xcb_selection_notify_event_t*>(message);
        if (notify->requestor != requestor_)
            return false;
        answered = true;
        loop_.quit();
        return true;
    }

private:
    xcb_window_t requestor_;
    QEventLoop& loop_;
};

#endif

// Whether whoever holds the clipboard answers within the wait. Qt asks the owner of the X11
// clipboard with a wait of 5 s per request and three requests for one text, all the while
// painting nothing, so an owner that hangs would freeze the window for 15 s; here it is asked
// once, for the formats it offers, while the window goes on painting (user input waits).
// Elsewhere (Wayland, offscreen) Qt's own clipboard has no such wait.
bool clipboardOwnerAnswers(int waitMs) {
#ifdef PW_ASK_X11_OWNER
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return true;
    const xcb_atom_t clipboard = atomNamed(connection, "CLIPBOARD");
    const xcb_atom_t targets = atomNamed(connection, "TARGETS");
    const xcb_atom_t property = atomNamed(connection, "PAGEWRIGHT_CLIPBOARD_PROBE");
    if (clipboard == XCB_ATOM_NONE || targets == XCB_ATOM_NONE || property == XCB_ATOM_NONE)
        return true;
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, clipboard), nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    if (!owned)
        return true; // nobody to wait for: Qt finds the clipboard empty at once

    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return true;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    QEventLoop loop;
    SelectionAnswer answer(window, loop);
    QCoreApplication::instance()->installNativeEventFilter(&answer);
    xcb_convert_selection(connection, window, clipboard, targets, property, XCB_CURRENT_TIME);
    xcb_flush(connection);
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QCoreApplication::instance()->removeNativeEventFilter(&answer);
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
    return answer.answered;
#else
    Q_UNUSED(waitMs);
    return true;
#endif
}

} // namespace

std::optional<QString> QtClipboard::text() {
    // About a second: longer than any owner that works takes, short enough not to be a hang.
    constexpr int kOwnerWaitMs = 1000;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->ownsClipboard() && !clipboardOwnerAnswers(kOwnerWaitMs))
        return std::nullopt;
    const QMimeData* data = clipboard->mimeData();
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

} // namespace pw
