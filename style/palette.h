// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

// The widget's one palette. Every colour on screen is taken from here by name.
struct Palette {
    std::string_view window = "#0D1510";
    std::string_view surface = "#131F17";
    std::string_view surface_alt = "#1A291E";
    std::string_view border = "#344437";
    std::string_view text = "#F5F4EC";
    std::string_view muted = "#91A095";
    std::string_view gold = "#F4C45E";
    std::string_view gold_light = "#FFE9A6";
    std::string_view gold_dim = "#8C6929";
    std::string_view gold_deep = "#3B2D14";
    std::string_view danger = "#FF7B72";
    std::string_view input = "#101A13";
};

inline constexpr Palette COLORS{};

// The amount's low shimmer shade, the one colour that stands outside the palette.
inline constexpr std::string_view SHIMMER_LOW = "#D9A947";
