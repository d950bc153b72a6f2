// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string_view>

#include "style/palette.h"
#include "style/type_scale.h"

inline constexpr std::string_view INTERFACE_FAMILY = "Microsoft YaHei UI";
inline constexpr std::string_view MONEY_FAMILY = "Segoe UI Variable Display";

QColor qcolor(std::string_view hex);
// A UTF-8 text of the palette, the engine or the settings as Qt holds text.
QString qstring(std::string_view text);

// The two families, or where the machine lacks them good installed stand-ins: a CJK sans for the
// interface texts and a display sans for the money figures.
QFont interface_font(int points, bool bold = false);
QFont money_font(int points);

// Tooltips in the widget's own colours and face rather than the desktop's.
void install_tooltip_style();

// The text of the four settings fields, inset 10 px left and right and 8 px top and bottom
// within room for a 1-px frame, which the fields paint themselves: `border` at rest and `gold`
// while focused, on `input`.
QString field_style_sheet();
