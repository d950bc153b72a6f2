// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <windows.h>

#include "platform/foreground_handover.h"

void allow_foreground_handover(std::int64_t process_id) {
    AllowSetForegroundWindow(static_cast<DWORD>(process_id));
}
