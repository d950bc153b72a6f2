// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "platform/rounded_corners.h"

#include <cmath>

namespace {

constexpr unsigned long DWMWA_WINDOW_CORNER_PREFERENCE = 33;
constexpr std::int32_t DWMWCP_ROUND = 2;

}  // namespace

void round_window_corners(void *window, double scale, const CornerFunctions &functions) {
    if (!functions.GetParent) {
        return;
    }
    // The handle Qt gives may be a child; the system clips only the top-level window.
    for (void *parent = functions.GetParent(window); parent; parent = functions.GetParent(parent)) {
        window = parent;
    }
    if (!functions.GetWindowRect) {
        return;
    }
    // The system measures the window in device pixels.
    CornerRect rect;
    functions.GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;

    if (!functions.CreateRoundRectRgn) {
        return;
    }
    const int radius = static_cast<int>(std::lround(CORNER_RADIUS * scale));
    void *region = functions.CreateRoundRectRgn(0, 0, width + 1, height + 1, radius, radius);
    if (!functions.SetWindowRgn) {
        return;
    }
    // Once set, the region belongs to the system; only a region it refused is ours to delete.
    if (functions.SetWindowRgn(window, region, 1) == 0) {
        if (!functions.DeleteObject) {
            return;
        }
        functions.DeleteObject(region);
    }

    if (!functions.DwmSetWindowAttribute) {
        return;
    }
    const std::int32_t preference = DWMWCP_ROUND;
    functions.DwmSetWindowAttribute(window, DWMWA_WINDOW_CORNER_PREFERENCE, &preference,
                                    sizeof preference);
}
