#include <dlfcn.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWindow>
#include <cstdint>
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
    Cookie (*get_window_attributes)(void *, std::uint32_t);
    WindowAttributesReply *(*get_window_attributes_reply)(void *, Cookie, void **);
    Cookie (*change_window_attributes)(void *, std::uint32_t, std::uint32_t, const void *);
    int (*flush)(void *);
};

bool load(Xcb &xcb) {
    void *library = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!library) {
        return false;
    }
    xcb.get_window_attributes = reinterpret_cast<decltype(xcb.get_window_attributes)>(
        dlsym(library, "xcb_get_window_attributes"));
    xcb.get_window_attributes_reply = reinterpret_cast<decltype(xcb.get_window_attributes_reply)>(
        dlsym(library, "xcb_get_window_attributes_reply"));
    xcb.change_window_attributes = reinterpret_cast<decltype(xcb.change_window_attributes)>(
        dlsym(library, "xcb_change_window_attributes"));
    xcb.flush = reinterpret_cast<decltype(xcb.flush)>(dlsym(library, "xcb_flush"));
    // Qt keeps the library loaded for as long as the program runs.
    dlclose(library);
    return xcb.get_window_attributes && xcb.get_window_attributes_reply &&
           xcb.change_window_attributes && xcb.flush;
}

}  // namespace

WindowOcclusion::~WindowOcclusion() = default;

// X sends VisibilityNotify only to a client that selected it on the window. Selecting replaces the
// client's whole event mask, so Qt's own mask is read back and kept.
void WindowOcclusion::_ask_for_events() {
    // Other platforms may answer for X11 too (the offscreen one may hold a connection of its own),
    // but only Qt's X11 platform has windows that the X server knows.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Xcb xcb{};
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection() ||
        !load(xcb)) {
        return;
    }
    void *connection = x11->connection();
    const auto window = static_cast<std::uint32_t>(_window);
    WindowAttributesReply *attributes = xcb.get_window_attributes_reply(
        connection, xcb.get_window_attributes(connection, window), nullptr);
    if (!attributes) {
        return;
    }
    const std::uint32_t mask = attributes->your_event_mask | VISIBILITY_CHANGE_MASK;
    std::free(attributes);
    xcb.change_window_attributes(connection, window, EVENT_MASK_ATTRIBUTE, &mask);
    xcb.flush(connection);
}

bool WindowOcclusion::nativeEventFilter(const QByteArray &type, void *message, qintptr *) {
    if (x11_event_code(type, message) != VISIBILITY_NOTIFY) {
        return false;
    }
    const auto *event = static_cast<const VisibilityNotify *>(message);
    if (event->window == static_cast<std::uint32_t>(_window)) {
        _set(&WindowOcclusion::_covered, event->state == FULLY_OBSCURED);
    }
    return false;  // Qt handles every event as before
}
