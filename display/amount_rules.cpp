// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "display/amount_rules.h"

#include <algorithm>
#include <cmath>

#include "style/palette.h"
#include "style/type_scale.h"

namespace display {

int amount_font_size(QStringView text) {
    // A character outside the basic plane takes two UTF-16 units; count it once.
    const auto low_surrogates =
        std::count_if(text.begin(), text.end(), [](QChar unit) { return unit.isLowSurrogate(); });
    const qsizetype characters = text.size() - low_surrogates;
    // The longer limit is tested first, because such a text also exceeds LONG_AMOUNT: 14
    // characters give 26 points, 13 give 31.
    if (characters > LONGER_AMOUNT) {
        return LONGER_AMOUNT_POINTS;
    }
    if (characters > LONG_AMOUNT) {
        return LONG_AMOUNT_POINTS;
    }
    return TYPE_SIZES.amount;
}

double amount_center_x(int canvas_width) {
    return std::max(canvas_width, 1) / 2.0;
}

double shimmer_at(std::int64_t tick) {
    return (std::sin(0.11 * static_cast<double>(tick)) + 1) / 2;
}

std::string_view amount_shade(double shimmer) {
    if (shimmer > 0.76) {
        return COLORS.gold_light;
    }
    if (shimmer > 0.28) {
        return COLORS.gold;
    }
    return SHIMMER_LOW;
}

}  // namespace display
