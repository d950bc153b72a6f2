// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "platform/rounded_corners.h"

// Only Windows gets rounded corners; elsewhere the window keeps the system's own shape.
std::optional<CornerFunctions> load_corner_functions() {
    return std::nullopt;
}
