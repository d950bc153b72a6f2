// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

class QScreen;

// Tells of every change of the screens while the program runs: a monitor plugged in or pulled
// out, the primary screen handed to another, a new resolution or arrangement, a panel that
// takes another part of a screen.
class ScreenWatcher : public QObject {
    Q_OBJECT
  public:
    explicit ScreenWatcher(QObject *parent = nullptr);

  signals:
    void changed();

  private:
    void _watch(QScreen *screen);
};
