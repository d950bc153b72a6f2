// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// Lets the process with this id bring its window to the front over the program the user is in.
// Windows refuses that to a program in the background unless the one in front, here the start
// that steps aside, allows it; elsewhere the window manager decides and nothing is needed.
void allow_foreground_handover(std::int64_t process_id);
