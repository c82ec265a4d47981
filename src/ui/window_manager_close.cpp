/*
 * Catches the X11 WM_DELETE_WINDOW client message for one window and calls the given function,
 * marking the event as handled. The constructor looks up both atoms over the application's xcb
 * connection and installs the filter only when both resolve. The destructor removes the filter.
 */
#include "ui/window_manager_close.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tesmira::ui {
namespace {

// only_if_exists is 0, so the server creates the atom if needed. The reply is freed with
// std::free, and a missing reply gives 0.
unsigned atomNamed(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), std::free);
    return reply ? reply->atom : 0;
}

}  // namespace

WindowManagerClose::WindowManagerClose(QWidget& window, std::function<void()> close)
    : window_(window), close_(std::move(close)) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // On a non-X11 display there is no connection, so the atoms stay 0 and no filter is installed.
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    protocols_ = atomNamed(x11->connection(), "WM_PROTOCOLS");
    deleteWindow_ = atomNamed(x11->connection(), "WM_DELETE_WINDOW");
    if (protocols_ != 0 && deleteWindow_ != 0)
        qGuiApp->installNativeEventFilter(this);
}

WindowManagerClose::~WindowManagerClose() {
    // qGuiApp is null once the application object is gone, and removal is skipped then.
    if (qGuiApp != nullptr)
        qGuiApp->removeNativeEventFilter(this);
}

bool WindowManagerClose::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks an event sent by another client, as the window manager's message is.
    // Masking that bit lets the message match.
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    // Only WM_PROTOCOLS carrying WM_DELETE_WINDOW for this window's own X id is taken. Every other
    // message passes on to Qt.
    if (client->type != protocols_ || client->data.data32[0] != deleteWindow_ ||
        client->window != window_.internalWinId())
        return false;
    close_();
    // Returning true keeps the event from Qt.
    return true;
}

}  // namespace tesmira::ui
