// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "window/title_bar.h"
#include "window/window_geometry.h"

namespace {

// A whole number outside the int range counts as no coordinate, the same as a value that is not a
// whole number. The range is checked before the cast, which would otherwise change the number:
// 2147483648, one past the top of a 32-bit int, gives nullopt.
std::optional<int> coordinate(const SettingValue &value) {
    const auto whole = whole_number(value);
    if (!whole || *whole < std::numeric_limits<int>::min() ||
        *whole > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*whole);
}

// The length that [first, first + length) and [other_first, other_first + other_length) share.
// In 64 bits: a saved coordinate near the end of the int range plus the grip's offset would
// overflow an int.
std::int64_t overlap(std::int64_t first, std::int64_t length, std::int64_t other_first,
                     std::int64_t other_length) {
    // Zero or negative when the two stretches share nothing: [0, 10) and [20, 25) give 10 - 20 =
    // -10, which fails a check against a positive minimum without a case of its own.
    return std::min(first + length, other_first + other_length) - std::max(first, other_first);
}

bool can_grab(const QPoint &window, const QRect &grip, const QRect &screen) {
    // The grip's offset is relative to the window, so the sum is its place on the desktop;
    // widening one operand first makes the addition itself 64-bit.
    const std::int64_t left = std::int64_t{window.x()} + grip.x();
    const std::int64_t top = std::int64_t{window.y()} + grip.y();
    return overlap(left, grip.width(), screen.x(), screen.width()) >= MIN_GRAB_WIDTH &&
           overlap(top, grip.height(), screen.y(), screen.height()) >= MIN_GRAB_HEIGHT;
}

// On a primary screen 1920 px wide at (0, 0) this gives x = 1920 - 390 - 30 = 1500 and y = 60.
QPoint default_position(const QRect &primary_screen) {
    return {primary_screen.x() + primary_screen.width() - WINDOW_WIDTH - DEFAULT_RIGHT_GAP,
            primary_screen.y() + DEFAULT_TOP_GAP};
}

struct Screens {
    QList<QRect> all;
    QRect primary;
};

Screens connected_screens() {
    Screens now;
    for (const QScreen *screen : QGuiApplication::screens()) {
        // The full geometry, so the strip under a taskbar or panel counts as screen too.
        now.all << screen->geometry();
    }
    // Without a primary screen the rectangle stays empty, at (0, 0).
    if (const QScreen *primary = QGuiApplication::primaryScreen()) {
        now.primary = primary->geometry();
    }
    return now;
}

}  // namespace

QPoint start_position(const SettingValue &saved_x, const SettingValue &saved_y,
                      const QList<QRect> &screens, const QRect &primary_screen) {
    const auto x = coordinate(saved_x);
    const auto y = coordinate(saved_y);
    if (x && y) {
        return reachable_position({*x, *y}, screens, primary_screen);
    }
    return default_position(primary_screen);
}

QPoint start_position(const SettingValue &saved_x, const SettingValue &saved_y) {
    const Screens now = connected_screens();
    return start_position(saved_x, saved_y, now.all, now.primary);
}

QPoint kept_position(const SettingValue &saved_x, const SettingValue &saved_y) {
    const auto x = coordinate(saved_x);
    const auto y = coordinate(saved_y);
    if (x && y) {
        return {*x, *y};
    }
    return default_position(connected_screens().primary);
}

QPoint reachable_position(QPoint window, const QList<QRect> &screens, const QRect &primary_screen) {
    const QRect grip = TitleBar::grip();
    // With no screens in the list nothing matches, and the default place is used.
    if (std::any_of(screens.begin(), screens.end(),
                    [&](const QRect &screen) { return can_grab(window, grip, screen); })) {
        return window;
    }
    return default_position(primary_screen);
}

QPoint reachable_position(QPoint window) {
    const Screens now = connected_screens();
    return reachable_position(window, now.all, now.primary);
}

int top_within(int top, int height, const QRect &area) {
    if (area.isEmpty()) {
        return top;
    }
    // In an area from 0 to 800, a window 424 px high at 500 overflows by 124 and moves up to 376.
    // In one only 400 px high, from 100, it would land at -24, so it stops at 0 and its bottom
    // still hangs over.
    const int overflow = top + height - (area.y() + area.height());
    return overflow > 0 ? std::max(top - overflow, area.y()) : top;
}
