// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QStringList>
#include <cstdint>
#include <optional>

// Both frame benchmarks take `--frames N`: stop once frame N is on screen. Without it they run
// until killed, for measurements over wall-clock time.
std::optional<std::int64_t> frame_limit(const QStringList &arguments);

// Offscreen unless the caller chose a platform (the measuring script chooses xcb on Xvfb).
void default_to_offscreen();
