/*
 * Turns two saved settings into the window's opening point: one overload collects the connected
 * screens' geometry, and the other decides from its arguments alone, so it needs no display.
 */
#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <limits>

#include "constants.h"

namespace {

// The middle of the title bar, in window coordinates: what must be on a screen to grab.
constexpr QPoint TITLE_BAR_MIDDLE(WINDOW_WIDTH / 2, 6 + 46 / 2);

std::optional<int> coordinate(const SettingValue &value) {
    const auto whole = whole_number(value);
    // Checked before the cast, so 2147483648 is refused instead of wrapping to a negative
    // coordinate.
    if (!whole || *whole < std::numeric_limits<int>::min() ||
        *whole > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*whole);
}

}  // namespace

QPoint start_position(const SettingValue &saved_x, const SettingValue &saved_y,
                      const QList<QRect> &screens, const QRect &primary_screen) {
    const auto x = coordinate(saved_x);
    const auto y = coordinate(saved_y);
    if (x && y) {
        const QPoint saved(*x, *y);
        // Only this point is tested: a saved y of -20 gives -20 + 29 = 9, still on a screen whose
        // top is 0.
        const QPoint grip(saved.x() + TITLE_BAR_MIDDLE.x(), saved.y() + TITLE_BAR_MIDDLE.y());
        if (std::any_of(screens.begin(), screens.end(),
                        [&](const QRect &screen) { return screen.contains(grip); })) {
            return saved;
        }
    }
    // The sum x() + width() is one past the last pixel column; QRect::right() would be one less.
    return {primary_screen.x() + primary_screen.width() - WINDOW_WIDTH - 30,
            primary_screen.y() + 60};
}

QPoint start_position(const SettingValue &saved_x, const SettingValue &saved_y) {
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens()) {
        screens << screen->geometry();
    }
    const QScreen *primary = QGuiApplication::primaryScreen();
    return start_position(saved_x, saved_y, screens, primary ? primary->geometry() : QRect());
}
