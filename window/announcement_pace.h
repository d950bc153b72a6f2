// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// How often screen readers hear the figures. They change at nearly every refresh, and a screen
// reader told of each change would speak all day; so a change is announced only when the last
// announcement is `refreshes` refreshes old, and the current figures are read on request.
class AnnouncementPace {
  public:
    explicit AnnouncementPace(int refreshes) : _refreshes(refreshes) {}

    // Counts a refresh that shows these figures; true when they are to be announced now.
    bool due(const QString &amount, const QString &percent);

  private:
    int _refreshes;
    int _since_last = 0;
    QString _amount;
    QString _percent;
};
