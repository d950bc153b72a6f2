// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QCoreApplication>
#include <cstdint>

#include "platform/window_destruction.h"
#include "platform/x11_event_posix.h"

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

}  // namespace

WindowDestruction::WindowDestruction(QObject *parent) : QObject(parent) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool WindowDestruction::nativeEventFilter(const QByteArray &type, void *message, qintptr *) {
    if (x11_event_code(type, message) == DESTROY_NOTIFY) {
        emit window_destroyed(static_cast<const DestroyNotify *>(message)->window);
    }
    return false;  // Qt handles every event as before
}
