// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <ctime>

#include "engine/clock.h"

// The present local moment, read from the system clock once per call.
Moment local_now();

// The local calendar fields of `seconds` since the epoch, in the system's time zone: the one
// call that differs between the systems.
std::tm local_calendar(std::time_t seconds);
