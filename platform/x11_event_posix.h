// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <cstdint>

// The code of an X11 event as Qt's X11 platform hands it to native event filters, the same
// whether the server or another program sent it; 0 (an error's code) for a message of another
// kind. The event's layout is X's own, so that the program builds without the X headers.
inline std::uint8_t x11_event_code(const QByteArray &type, const void *message) {
    // Set in the code of an event that a program sent rather than the server.
    constexpr std::uint8_t SENT_EVENT = 0x80;
    if (type != "xcb_generic_event_t") {
        return 0;
    }
    return *static_cast<const std::uint8_t *>(message) & ~SENT_EVENT;
}
