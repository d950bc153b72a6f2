// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <functional>

#include "engine/clock.h"

// Where the window reads the present moment: the local clock, or a fixed moment in tests and tools.
using NowSource = std::function<Moment()>;
