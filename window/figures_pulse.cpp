// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/figures_pulse.h"

#include <string>

#include "display/amount_band.h"
#include "display/progress_canvas.h"
#include "engine/money_text.h"
#include "engine/refresh.h"
#include "style/style.h"
#include "window/main_page.h"
#include "window/settings_fields.h"
#include "window/text_variable.h"
#include "window/window_sight.h"

namespace {

constexpr int REFRESH_INTERVAL_MS = 250;
// A minute of refreshes between two announcements of the figures to screen readers.
constexpr int REFRESHES_PER_ANNOUNCEMENT = 60 * 1000 / REFRESH_INTERVAL_MS;
constexpr int ANIMATION_INTERVAL_MS = 80;

}  // namespace

FiguresPulse::FiguresPulse(QWidget *window, NowSource now, SettingsFields *settings,
                           const Texts &texts, MainPage *main_page)
    : QObject(window),
      _now(std::move(now)),
      _settings(settings),
      _texts(texts),
      _amount_band(main_page->amount_band()),
      _progress_canvas(main_page->progress_canvas()),
      _announcements(REFRESHES_PER_ANNOUNCEMENT),
      _sight(new WindowSight(window)) {
    connect(_amount_band->reading(), &CanvasReading::wanted, this, &FiguresPulse::_read_now);
    connect(_progress_canvas->reading(), &CanvasReading::wanted, this, &FiguresPulse::_read_now);
    connect(_sight, &WindowSight::seen_changed, this, &FiguresPulse::_see);
    connect(_sight, &WindowSight::exposed, this, &FiguresPulse::exposed);
    _refresh_timer.setSingleShot(true);
    connect(&_refresh_timer, &QTimer::timeout, this, &FiguresPulse::_update_earnings);
    _animation_timer.setSingleShot(true);
    connect(&_animation_timer, &QTimer::timeout, this, &FiguresPulse::_animate_gold_effect);
    _update_earnings();
    _animate_gold_effect();
}

FiguresPulse::~FiguresPulse() {
    delete _sight;
}

void FiguresPulse::stop() {
    disconnect(_sight, nullptr, this, nullptr);
    _refresh_timer.stop();
    _animation_timer.stop();
}

void FiguresPulse::_update_earnings() {
    const std::string salary = _settings->salary()->value().toStdString();
    const std::string workdays = _settings->workdays()->value().toStdString();
    const std::string start = _settings->start()->value().toStdString();
    const std::string end = _settings->end()->value().toStdString();
    const RefreshView view =
        compute_refresh({salary, workdays, start, end, _settings->rest_days()}, _now());

    _amount_band->show_amount(qstring(view.amount_text));
    _texts.daily->set(qstring(view.daily_text));
    _texts.status->set(qstring(view.status_text));
    _texts.error->set(qstring(view.error_text));
    _progress_canvas->show_progress(view.progress, qstring(percent_text(view.progress)));
    if (_announcements.due(_amount_band->amount_text(), _progress_canvas->reading()->text())) {
        _amount_band->reading()->announce();
        _progress_canvas->reading()->announce();
    }
    if (_sight->seen()) {
        _refresh_timer.start(REFRESH_INTERVAL_MS);
    }
}

void FiguresPulse::_animate_gold_effect() {
    ++_animation_tick;
    _amount_band->show_frame(_animation_tick);
    // Armed when the frame is done, so a slow frame delays the animation instead of piling up.
    if (_sight->seen()) {
        _animation_timer.start(ANIMATION_INTERVAL_MS);
    }
}

// Unseen, the window sleeps: no timer wakes the program. Seen again, it shows the figures of this
// moment in the first picture, and the stars go on from where they stopped.
void FiguresPulse::_see(bool seen) {
    if (seen) {
        _update_earnings();
        _animate_gold_effect();
    } else {
        _refresh_timer.stop();
        _animation_timer.stop();
    }
}

// A screen reader may ask for the figures while the window sleeps.
void FiguresPulse::_read_now() {
    if (!_sight->seen()) {
        _update_earnings();
    }
}
