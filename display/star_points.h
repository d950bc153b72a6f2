// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>

namespace display {

// x1, y1, ..., x8, y8: a four-pointed star, clockwise on screen from the top point.
using StarPoints = std::array<double, 16>;

}  // namespace display
