// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <initializer_list>

// The weekdays the user does not work, by their ISO numbers: Monday 1 … Sunday 7. None by
// default, so a user who never sets them is paid every day as before.
class RestDays {
  public:
    static constexpr int MONDAY = 1;
    static constexpr int SUNDAY = 7;

    constexpr RestDays() = default;
    // Numbers outside 1 … 7 are ignored, as set() does.
    constexpr RestDays(std::initializer_list<int> iso_weekdays) {
        for (const int day : iso_weekdays) {
            set(day, true);
        }
    }

    constexpr bool has(int iso_weekday) const {
        return is_weekday(iso_weekday) && (_bits & bit(iso_weekday)) != 0;
    }
    // Days outside 1 … 7 are no weekday and are ignored.
    constexpr void set(int iso_weekday, bool rest) {
        if (!is_weekday(iso_weekday)) {
            return;
        }
        _bits =
            rest ? std::uint8_t(_bits | bit(iso_weekday)) : std::uint8_t(_bits & ~bit(iso_weekday));
    }
    constexpr bool empty() const { return _bits == 0; }
    // Calls `each(iso_weekday)` for every rest day, Monday first.
    template <class Each>
    constexpr void for_each(Each &&each) const {
        for (int day = MONDAY; day <= SUNDAY; ++day) {
            if (has(day)) {
                each(day);
            }
        }
    }

    static constexpr bool is_weekday(int number) { return number >= MONDAY && number <= SUNDAY; }

    friend constexpr bool operator==(const RestDays &, const RestDays &) = default;

  private:
    static constexpr std::uint8_t bit(int iso_weekday) {
        return std::uint8_t(1U << (iso_weekday - MONDAY));
    }

    std::uint8_t _bits = 0;
};
