// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

class QWidget;

// Fresh presses of Escape in one window, told from the repeats of a held key. X repeats a held
// key as a release and a press with the same time stamp, or as presses alone where a client asked
// for that. Qt marks such a press as a repeat only when the press has already come in as it reads
// the release, which an idle machine often does not see; so every Escape is watched here, in any
// window of the program, the menu's included: a press counts only if the key was up before it
// and did not come back down at the very moment of its release after being held.
class EscapeKey : public QObject {
    Q_OBJECT
  public:
    explicit EscapeKey(QWidget *window);

  signals:
    void pressed();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QWidget *_window;
    bool _down = false;
    quint64 _down_since = 0;   // time stamp of the fresh press that put the key down
    quint64 _released_at = 0;  // time stamp of the last release
};
