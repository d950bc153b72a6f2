// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <dlfcn.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWindow>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/window_occlusion.h"
#include "platform/x11_event_posix.h"

namespace {

// The X11 requests and the event needed here, spelled out after the X protocol as xcb hands them
// over, so that the program builds without the X headers; libxcb itself is loaded at run time, as
// Qt's X11 platform has loaded it already.
struct VisibilityNotify {
    std::uint8_t response_type;
    std::uint8_t pad;
    std::uint16_t sequence;
    std::uint32_t window;
    std::uint8_t state;
};

struct WindowAttributesReply {
    std::uint8_t response_type;
    std::uint8_t backing_store;
    std::uint16_t sequence;
    std::uint32_t length;
    std::uint32_t visual;
    std::uint16_t window_class;
    std::uint8_t bit_gravity;
    std::uint8_t win_gravity;
    std::uint32_t backing_planes;
    std::uint32_t backing_pixel;
    std::uint8_t save_under;
    std::uint8_t map_is_installed;
    std::uint8_t map_state;
    std::uint8_t override_redirect;
    std::uint32_t colormap;
    std::uint32_t all_event_masks;
    std::uint32_t your_event_mask;
};

constexpr std::uint8_t VISIBILITY_NOTIFY = 15;
constexpr std::uint8_t FULLY_OBSCURED = 2;
constexpr std::uint32_t VISIBILITY_CHANGE_MASK = 1U << 16;
constexpr std::uint32_t EVENT_MASK_ATTRIBUTE = 1U << 11;

struct Cookie {
    unsigned int sequence;
};

struct Xcb {
    void *(*connect)(const char *, int *);
    int (*connection_has_error)(void *);
    void (*disconnect)(void *);
    int (*get_file_descriptor)(void *);
    void *(*poll_for_event)(void *);
    Cookie (*get_window_attributes)(void *, std::uint32_t);
    WindowAttributesReply *(*get_window_attributes_reply)(void *, Cookie, void **);
    Cookie (*change_window_attributes)(void *, std::uint32_t, std::uint32_t, const void *);
    // Xlib's, for the name of the display that Qt opened.
    const char *(*display_string)(void *);
};

template <class Function>
bool find(void *library, const char *name, Function &function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Qt's X11 platform has loaded both libraries already and keeps them for as long as the program
// runs.
bool load(Xcb &xcb) {
    void *library = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!library) {
        return false;
    }
    const bool found =
        find(library, "xcb_connect", xcb.connect) &&
        find(library, "xcb_connection_has_error", xcb.connection_has_error) &&
        find(library, "xcb_disconnect", xcb.disconnect) &&
        find(library, "xcb_get_file_descriptor", xcb.get_file_descriptor) &&
        find(library, "xcb_poll_for_event", xcb.poll_for_event) &&
        find(library, "xcb_get_window_attributes", xcb.get_window_attributes) &&
        find(library, "xcb_get_window_attributes_reply", xcb.get_window_attributes_reply) &&
        find(library, "xcb_change_window_attributes", xcb.change_window_attributes);
    dlclose(library);
    if (void *xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
        find(xlib, "XDisplayString", xcb.display_string);
        dlclose(xlib);
    }
    return found;
}

Xcb &xcb() {
    static Xcb functions{};
    return functions;
}

// A round trip: when it returns, the server has done every request sent before it.
bool window_exists(void *connection, std::uint32_t window) {
    WindowAttributesReply *attributes = xcb().get_window_attributes_reply(
        connection, xcb().get_window_attributes(connection, window), nullptr);
    std::free(attributes);
    return attributes != nullptr;
}

}  // namespace

WindowOcclusion::~WindowOcclusion() {
    // The notifier goes before the socket it watches.
    delete _events;
    if (_connection) {
        xcb().disconnect(_connection);
    }
}

// X sends VisibilityNotify only to a client that selected it on the window, and the connection of
// this watch is such a client, with no other event selected.
void WindowOcclusion::_ask_for_events() {
    // Other platforms may answer for X11 too (the offscreen one may hold a connection of its own),
    // but only Qt's X11 platform has windows that the X server knows.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection() ||
        !load(xcb())) {
        return;
    }
    const auto window = static_cast<std::uint32_t>(_window);
    // Qt may not have sent the window's creation yet; this sends it and waits until it is done.
    if (!window_exists(x11->connection(), window)) {
        return;
    }
    const char *display =
        x11->display() && xcb().display_string ? xcb().display_string(x11->display()) : nullptr;
    _connection = xcb().connect(display, nullptr);
    if (xcb().connection_has_error(_connection)) {
        std::fputs(
            "daygild: no second connection to the X server: the window stays awake while "
            "covered\n",
            stderr);
        xcb().disconnect(_connection);
        _connection = nullptr;
        return;
    }
    const std::uint32_t mask = VISIBILITY_CHANGE_MASK;
    xcb().change_window_attributes(_connection, window, EVENT_MASK_ATTRIBUTE, &mask);
    // In force before Qt maps the window, so that the state it is mapped in is told too.
    window_exists(_connection, window);
    _events =
        new QSocketNotifier(xcb().get_file_descriptor(_connection), QSocketNotifier::Read, this);
    connect(_events, &QSocketNotifier::activated, this, &WindowOcclusion::_read_events);
    _read_events();
}

// xcb may have read events off the socket while it waited for a reply, so every event queued is
// taken at each call.
void WindowOcclusion::_read_events() {
    while (void *event = xcb().poll_for_event(_connection)) {
        nativeEventFilter("xcb_generic_event_t", event, nullptr);
        std::free(event);
    }
    // A watch that no longer hears the server must not leave the window asleep for good.
    if (xcb().connection_has_error(_connection)) {
        _events->setEnabled(false);
        _set(&WindowOcclusion::_covered, false);
    }
}

bool WindowOcclusion::nativeEventFilter(const QByteArray &type, void *message, qintptr *) {
    if (x11_event_code(type, message) != VISIBILITY_NOTIFY) {
        return false;
    }
    const auto *event = static_cast<const VisibilityNotify *>(message);
    if (event->window == static_cast<std::uint32_t>(_window)) {
        _set(&WindowOcclusion::_covered, event->state == FULLY_OBSCURED);
    }
    return false;
}
