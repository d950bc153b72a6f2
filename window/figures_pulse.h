// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>

#include "window/announcement_pace.h"
#include "window/now_source.h"

class AmountBand;
class MainPage;
class ProgressCanvas;
class QWidget;
class SettingsFields;
class TextVariable;
class WindowSight;

// What keeps the figures going while anybody can see the window: the refresh, which reads the
// settings and the clock and shows the amount, the texts and the progress, and the animation
// frames of the amount band. Unseen (see WindowSight), neither is armed and no timer wakes the
// program.
class FiguresPulse : public QObject {
    Q_OBJECT
  public:
    // The texts a refresh writes.
    struct Texts {
        TextVariable *daily;
        TextVariable *status;
        TextVariable *error;
    };

    // Shows the figures of this moment and the first frame at once, as they are made; each
    // refresh reads `settings` afresh, so an edit counts at the next one.
    FiguresPulse(QWidget *window, NowSource now, SettingsFields *settings, const Texts &texts,
                 MainPage *main_page);
    // The window's teardown may expose it once more, when nothing is left to wake.
    ~FiguresPulse() override;

    // Animation frames drawn so far.
    std::int64_t animation_tick() const { return _animation_tick; }
    // For good: the window is closing, and its last exposure must not start them again.
    void stop();

  signals:
    // The window was exposed and paints what shows of it right after this.
    void exposed();

  private:
    void _update_earnings();
    void _animate_gold_effect();
    void _see(bool seen);
    void _read_now();

    NowSource _now;
    SettingsFields *_settings;
    Texts _texts;
    AmountBand *_amount_band;
    ProgressCanvas *_progress_canvas;
    AnnouncementPace _announcements;
    std::int64_t _animation_tick = 0;
    // Both run only while the window can be seen: nobody sees a frame or a figure otherwise.
    QTimer _refresh_timer;
    QTimer _animation_timer;
    WindowSight *_sight;
};
