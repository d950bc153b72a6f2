// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "platform/foreground_handover.h"

void allow_foreground_handover(std::int64_t) {
}
