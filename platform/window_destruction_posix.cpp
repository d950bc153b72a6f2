#include <QCoreApplication>
#include <cstdint>

#include "platform/window_destruction.h"

namespace {

// An X11 DestroyNotify event as xcb hands it over, spelled out after the X protocol, so that the
// program builds without the X headers, on systems without X too.
struct DestroyNotify {
    std::uint8_t response_type;
    std::uint8_t pad;
    std::uint16_t sequence;
    std::uint32_t event;
    std::uint32_t window;
};

constexpr std::uint8_t DESTROY_NOTIFY = 17;
// Set in the type of an event that a program sent rather than the server.
constexpr std::uint8_t SENT_EVENT = 0x80;

}  // namespace

WindowDestruction::WindowDestruction(QObject *parent) : QObject(parent) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool WindowDestruction::nativeEventFilter(const QByteArray &type, void *message, qintptr *) {
    if (type == "xcb_generic_event_t") {
        const auto *event = static_cast<const DestroyNotify *>(message);
        if ((event->response_type & ~SENT_EVENT) == DESTROY_NOTIFY) {
            emit window_destroyed(event->window);
        }
    }
    return false;  // Qt handles every event as before
}
