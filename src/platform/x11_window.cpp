#include "platform/x11_window.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace {

// A window manager answers within milliseconds; this bound only keeps a stuck one from holding the
// viewer up.
constexpr int answerDeadlineMs = 1000;

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The 32-bit values of a property, or nothing when the window does not have it.
std::optional<std::vector<std::uint32_t>> cardinals(xcb_connection_t* c, xcb_window_t window,
                                                    xcb_atom_t property, xcb_atom_t type) {
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, window, property, type, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    if (!reply) return std::nullopt;
    std::optional<std::vector<std::uint32_t>> values;
    if (reply->type == type && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.emplace(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

// A window manager that follows the desktop conventions names a window of its own on the root window, and
// that window names itself; a name left behind by one that has ended points nowhere.
bool windowManagerRuns(xcb_connection_t* c, xcb_window_t root) {
    const xcb_atom_t check = internAtom(c, "_NET_SUPPORTING_WM_CHECK");
    const auto own = cardinals(c, root, check, XCB_ATOM_WINDOW);
    if (!own || own->size() != 1) return false;
    const auto self = cardinals(c, (*own)[0], check, XCB_ATOM_WINDOW);
    return self && self->size() == 1 && (*self)[0] == (*own)[0];
}

xcb_connection_t* x11Connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t window) {
    xcb_query_tree_reply_t* reply = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
    const xcb_window_t root = reply ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    return root;
}

// The window manager gives the extents (left, right, top, bottom) in the screen's own pixels; Qt places
// windows in logical ones, of which a scaled screen has fewer.
QMargins inLogicalPixels(const QWidget* window, const std::vector<std::uint32_t>& extents) {
    const qreal ratio = std::max<qreal>(window->devicePixelRatioF(), 1);
    const auto logical = [ratio](std::uint32_t value) { return int(std::lround(value / ratio)); };
    return QMargins(logical(extents[0]), logical(extents[2]), logical(extents[1]), logical(extents[3]));
}

} // namespace

std::optional<QMargins> askFrameExtents(QWidget* window) {
    xcb_connection_t* c = x11Connection();
    if (!window || !c) return std::nullopt;
    const auto id = xcb_window_t(window->winId());
    const xcb_window_t root = rootOf(c, id);
    if (root == XCB_WINDOW_NONE) return std::nullopt;

    if (!windowManagerRuns(c, root)) return QMargins();
    // It lists the questions it answers on the root window.
    const xcb_atom_t request = internAtom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = internAtom(c, "_NET_FRAME_EXTENTS");
    const auto supported = cardinals(c, root, internAtom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (!supported || std::find(supported->begin(), supported->end(), request) == supported->end())
        return std::nullopt;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);

    // The answer is a property on the window; the toolkit reads the connection's events itself, so the
    // property is asked for until it is there.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < answerDeadlineMs) {
        const auto values = cardinals(c, id, extents, XCB_ATOM_CARDINAL);
        if (values && values->size() == 4) return inLogicalPixels(window, *values);
        QThread::msleep(2);
    }
    return std::nullopt;
}

void showEmptyTitle(QWidget* window) {
    xcb_connection_t* c = x11Connection();
    if (!window || !c) return;
    // Qt writes the name when it makes the native window, so that is made first.
    const auto id = xcb_window_t(window->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, internAtom(c, "_NET_WM_NAME"),
                        internAtom(c, "UTF8_STRING"), 8, 0, nullptr);
    xcb_flush(c);
}
