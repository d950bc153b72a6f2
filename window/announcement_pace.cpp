// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/announcement_pace.h"

bool AnnouncementPace::due(const QString &amount, const QString &percent) {
    // Capped, so that a day of unchanged figures cannot overflow the count.
    if (_since_last < _refreshes) {
        ++_since_last;
    }
    if (_since_last < _refreshes || (amount == _amount && percent == _percent)) {
        return false;
    }
    _since_last = 0;
    _amount = amount;
    _percent = percent;
    return true;
}
