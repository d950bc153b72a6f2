// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "platform/display_server.h"

// Windows always has its one display server.
QString choose_display_server(const QString &, const QString &) {
    return {};
}

bool windows_can_place_themselves() {
    return true;
}
