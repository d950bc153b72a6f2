// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/coinhaven.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWindow>

#include "display/amount_band.h"
#include "display/progress_canvas.h"
#include "engine/money_text.h"
#include "engine/refresh.h"
#include "platform/display_server.h"
#include "platform/rounded_corners.h"
#include "platform/runtime_names.h"
#include "platform/screen_watcher.h"
#include "style/style.h"
#include "window/border_frame.h"
#include "window/constants.h"
#include "window/escape_key.h"
#include "window/main_page.h"
#include "window/page_layout.h"
#include "window/settings_page.h"
#include "window/texts.h"
#include "window/title_bar.h"
#include "window/window_actions.h"
#include "window/window_menu.h"
#include "window/window_placement.h"
#include "window/window_sight.h"

namespace {

constexpr int REFRESH_INTERVAL_MS = 250;
// A minute of refreshes between two announcements of the figures to screen readers.
constexpr int REFRESHES_PER_ANNOUNCEMENT = 60 * 1000 / REFRESH_INTERVAL_MS;
constexpr int ANIMATION_INTERVAL_MS = 80;
constexpr int SAVE_DELAY_MS = 400;
// A save that finds another copy saving tries again so soon, from the event loop: the window never
// waits for the lock.
constexpr int SAVE_RETRY_MS = 50;
// The corner shape waits until the window system has the window at its size.
constexpr int CORNERS_AFTER_START_MS = 80;
constexpr int CORNERS_AFTER_PAGE_SWITCH_MS = 30;

QString field_text(const SettingValue &value) {
    return qstring(text_form(value));
}

}  // namespace

Coinhaven::Coinhaven(SettingsLocations locations, NowSource now, QWidget *parent)
    : QWidget(parent),
      _settings_file(locations, save_lock_file(locations.CONFIG_DIR)),
      _now(std::move(now)),
      _announcements(REFRESHES_PER_ANNOUNCEMENT),
      salary_var({}, this),
      workdays_var({}, this),
      start_var({}, this),
      end_var({}, this),
      daily_var({}, this),
      status_var({}, this),
      error_var({}, this) {
    config_data = _settings_file.load();
    setAttribute(Qt::WA_DeleteOnClose);
    salary_var.setObjectName(QStringLiteral("salary_var"));
    workdays_var.setObjectName(QStringLiteral("workdays_var"));
    start_var.setObjectName(QStringLiteral("start_var"));
    end_var.setObjectName(QStringLiteral("end_var"));
    daily_var.setObjectName(QStringLiteral("daily_var"));
    status_var.setObjectName(QStringLiteral("status_var"));
    error_var.setObjectName(QStringLiteral("error_var"));
    _save_job.setSingleShot(true);
    _save_job.setTimerType(Qt::PreciseTimer);
    connect(&_save_job, &QTimer::timeout, this, &Coinhaven::_save_when_free);

    // The observers that save are attached later, in _bind_events, so these writes save nothing.
    salary_var.set(field_text(config_data.monthly_salary));
    workdays_var.set(field_text(config_data.workdays));
    start_var.set(field_text(config_data.start_time));
    end_var.set(field_text(config_data.end_time));
    daily_var.set(texts::NO_AMOUNT_YET);
    status_var.set(texts::NOT_COMPUTED_YET);

    _configure_window();
    _configure_styles();
    _build_ui();
    _bind_events();
    connect(&_settings_file, &SharedSettingsFile::shown_wanted, this,
            [this] { _settings_file.show(_live_settings()); });
    connect(&_settings_file, &SharedSettingsFile::values_taken, this,
            &Coinhaven::_take_file_values);
    _settings_file.follow();
    QTimer::singleShot(CORNERS_AFTER_START_MS, this, &Coinhaven::_apply_rounded_window);

    _sight = new WindowSight(this);
    connect(_sight, &WindowSight::seen_changed, this, &Coinhaven::_see);
    connect(_sight, &WindowSight::exposed, this, &Coinhaven::exposed);
    _refresh_timer.setSingleShot(true);
    connect(&_refresh_timer, &QTimer::timeout, this, &Coinhaven::_update_earnings);
    _animation_timer.setSingleShot(true);
    connect(&_animation_timer, &QTimer::timeout, this, &Coinhaven::_animate_gold_effect);
    _update_earnings();
    _animate_gold_effect();
}

// The window's teardown may expose it once more, when nothing of the widget is left to wake.
Coinhaven::~Coinhaven() {
    delete _sight;
}

void Coinhaven::closeEvent(QCloseEvent *event) {
    _save_config();
    // The window's last exposure must not start them again.
    disconnect(_sight, nullptr, this, nullptr);
    _refresh_timer.stop();
    _animation_timer.stop();
    event->accept();
}

void Coinhaven::_schedule_save() {
    if (_taking_file_values) {
        return;
    }
    _settings_file.note_edits();
    _save_job.start(SAVE_DELAY_MS);
}

// A failed save is said on standard error and dropped; the next trigger tries again.
void Coinhaven::_save_when_free() {
    if (!_settings_file.try_save(_now())) {
        _save_job.start(SAVE_RETRY_MS);
    }
}

void Coinhaven::_save_config() {
    _save_job.stop();
    _settings_file.save(_now());
}

SavedSettings Coinhaven::_live_settings() const {
    const QPoint place = _main_page_place();
    return {
        .monthly_salary = salary_var.value().toStdString(),
        .workdays = workdays_var.value().toStdString(),
        .start_time = start_var.value().toStdString(),
        .end_time = end_var.value().toStdString(),
        .x = place.x(),
        .y = place.y(),
        .topmost = _is_on_top(),
    };
}

// Values that another copy or a hand edit put in the file: shown as if read at start. They are
// the file's already, so they save nothing of their own.
void Coinhaven::_take_file_values(const FileEdits &edits) {
    const QScopedValueRollback taking(_taking_file_values, true);
    const std::pair<const std::optional<SettingValue> &, TextVariable &> fields[] = {
        {edits.monthly_salary, salary_var},
        {edits.workdays, workdays_var},
        {edits.start_time, start_var},
        {edits.end_time, end_var},
    };
    for (const auto &[value, field] : fields) {
        if (value) {
            field.set(field_text(*value));
        }
    }
    if (edits.x || edits.y) {
        const QPoint place = _main_page_place();
        _place_main_page(start_position(edits.x.value_or(std::int64_t{place.x()}),
                                        edits.y.value_or(std::int64_t{place.y()})));
    }
    if (edits.topmost && counts_as_on(*edits.topmost) != _is_on_top()) {
        _toggle_topmost();
    }
}

void Coinhaven::_configure_styles() {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, qcolor(COLORS.text));
    colours.setColor(QPalette::Base, qcolor(COLORS.input));
    colours.setColor(QPalette::Text, qcolor(COLORS.text));
    setPalette(colours);
}

void Coinhaven::_update_earnings() {
    const std::string salary = salary_var.value().toStdString();
    const std::string workdays = workdays_var.value().toStdString();
    const std::string start = start_var.value().toStdString();
    const std::string end = end_var.value().toStdString();
    const RefreshView view = compute_refresh({salary, workdays, start, end}, _now());

    _amount_band->show_amount(qstring(view.amount_text));
    daily_var.set(qstring(view.daily_text));
    status_var.set(qstring(view.status_text));
    error_var.set(qstring(view.error_text));
    _progress_canvas->show_progress(view.progress, qstring(percent_text(view.progress)));
    if (_announcements.due(_amount_band->amount_text(), _progress_canvas->reading()->text())) {
        _amount_band->reading()->announce();
        _progress_canvas->reading()->announce();
    }
    if (_sight->seen()) {
        _refresh_timer.start(REFRESH_INTERVAL_MS);
    }
}

void Coinhaven::_animate_gold_effect() {
    ++_animation_tick;
    _amount_band->show_frame(_animation_tick);
    // Armed when the frame is done, so a slow frame delays the animation instead of piling up.
    if (_sight->seen()) {
        _animation_timer.start(ANIMATION_INTERVAL_MS);
    }
}

// Unseen, the window sleeps: no timer wakes the program. Seen again, it shows the figures of this
// moment in the first picture, and the stars go on from where they stopped.
void Coinhaven::_see(bool seen) {
    if (seen) {
        _update_earnings();
        _animate_gold_effect();
    } else {
        _refresh_timer.stop();
        _animation_timer.stop();
    }
}

// A screen reader may ask for the figures while the window sleeps.
void Coinhaven::_read_now() {
    if (!_sight->seen()) {
        _update_earnings();
    }
}

void Coinhaven::_configure_window() {
    setWindowTitle(texts::APP_NAME);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, qcolor(COLORS.window));
    setPalette(colours);
    setWindowFlag(Qt::FramelessWindowHint);
    _fix_size(MAIN_HEIGHT);
    if (!windows_can_place_themselves()) {
        _kept = KeptPlacement{kept_position(config_data.x, config_data.y),
                              counts_as_on(config_data.topmost)};
        return;
    }
    setWindowFlag(Qt::WindowStaysOnTopHint, counts_as_on(config_data.topmost));
    move(start_position(config_data.x, config_data.y));
}

// A fixed size also keeps the user from resizing the window. Qt asks X11 window managers for
// sizes in steps of round(scale factor) device pixels above a base size of 0, so at 1.5 a
// window manager would make the 585 device pixels of the width 584; a base of the size itself
// leaves the size as it is.
void Coinhaven::_fix_size(int height) {
    setFixedSize(WINDOW_WIDTH, height);
    setBaseSize(WINDOW_WIDTH, height);
}

void Coinhaven::_build_ui() {
    auto *outer = new BorderFrame(qcolor(COLORS.window), qcolor(COLORS.border), this);
    outer->setObjectName(QStringLiteral("outer"));
    column_of(this)->addWidget(outer);
    auto *outer_column = column_of(outer);

    _actions = new WindowActions(QCoreApplication::applicationFilePath(), this);
    if (_kept) {
        _actions->show_on_top_unavailable();
    } else {
        _actions->pin_action()->setChecked(counts_as_on(config_data.topmost));
    }
    _title_bar = new TitleBar(_actions->page_action(), _actions->pin_action(),
                              _actions->quit_action(), outer);
    place(outer_column, _title_bar,
          {.left = TITLE_BAR_MARGIN, .right = TITLE_BAR_MARGIN, .above = TITLE_BAR_GAP_ABOVE});

    auto *page_container = named_widget("page_container", outer);
    place(outer_column, page_container,
          {.left = PAGE_MARGIN, .right = PAGE_MARGIN, .below = PAGE_GAP_BELOW}, {}, 1);
    _main_page = new MainPage(&status_var, page_container);
    _amount_band = _main_page->amount_band();
    _progress_canvas = _main_page->progress_canvas();
    column_of(page_container)->addWidget(_main_page, 1);
}

// The settings page and the menu are made when first asked for: few starts open either, and the
// window shows sooner without them.
SettingsPage *Coinhaven::_settings() {
    if (!_settings_page) {
        QWidget *const page_container = _main_page->parentWidget();
        _settings_page = new SettingsPage(
            {&salary_var, &workdays_var, &start_var, &end_var, &daily_var, &error_var},
            page_container);
        _settings_page->hide();
        static_cast<QBoxLayout *>(page_container->layout())->addWidget(_settings_page, 1);
    }
    return _settings_page;
}

WindowMenu *Coinhaven::_window_menu() {
    if (!_menu) {
        _menu = new WindowMenu(*_actions, this);
        // Each opening shows whether the desktop starts the widget at login at that moment.
        connect(_menu, &QMenu::aboutToShow, _actions, &WindowActions::read_autostart);
    }
    return _menu;
}

void Coinhaven::_bind_events() {
    connect(_title_bar, &TitleBar::dragged_to, this, &Coinhaven::_drag_to);
    connect(_title_bar, &TitleBar::drag_finished, this, &Coinhaven::_schedule_save);
    connect(_actions->page_action(), &QAction::triggered, this, &Coinhaven::_toggle_page);
    connect(_actions->pin_action(), &QAction::triggered, this, &Coinhaven::_toggle_topmost);
    connect(_actions->quit_action(), &QAction::triggered, this, &Coinhaven::close);
    // The menu from the keyboard too, so that every action is there without a mouse.
    connect(_actions->menu_action(), &QAction::triggered, this,
            &Coinhaven::_open_menu_from_keyboard);
    for (TextVariable *field : {&salary_var, &workdays_var, &start_var, &end_var}) {
        connect(field, &TextVariable::written, this, &Coinhaven::_schedule_save);
    }
    // A double click on the amount opens the settings, as the page button does.
    connect(_amount_band, &AmountBand::double_clicked, this, &Coinhaven::_toggle_page);
    connect(_amount_band->reading(), &CanvasReading::wanted, this, &Coinhaven::_read_now);
    connect(_progress_canvas->reading(), &CanvasReading::wanted, this, &Coinhaven::_read_now);
    // Escape acts whichever element has the focus, the fields included. Only a fresh press
    // counts: a held key repeats, and its repeats would go on from the page it returned to (or
    // the menu it closed) and close the widget.
    connect(new EscapeKey(this), &EscapeKey::pressed, this, &Coinhaven::_handle_escape);
    connect(new ScreenWatcher(this), &ScreenWatcher::changed, this, &Coinhaven::_keep_within_reach);
}

// The user's own move makes the new place the main page's too.
void Coinhaven::_drag_to(QPoint top_left) {
    _lift.reset();
    if (_kept) {
        _kept->place = top_left;
        return;
    }
    move(top_left);
}

// The start rule again, after any change of the screens: a window whose grip no screen holds any
// more moves to the default place, saved there as a drag would be.
void Coinhaven::_keep_within_reach() {
    // While a display is being reconfigured there may be no screen at all for a moment; the
    // change that follows places the window. A compositor that places it keeps it in reach.
    if (QGuiApplication::screens().isEmpty() || _kept) {
        return;
    }
    const QPoint reachable = reachable_position(pos());
    if (reachable != pos()) {
        _drag_to(reachable);
        _schedule_save();
    }
}

QPoint Coinhaven::_main_page_place() const {
    if (_kept) {
        return _kept->place;
    }
    return _lift ? _lift->from : pos();
}

// The window where the main page stands at `main_place`: the settings page, when open, stands
// there too unless it would reach below its screen's free area; then it goes up just enough, and
// the main page comes back to `main_place`.
void Coinhaven::_place_main_page(QPoint main_place) {
    _lift.reset();
    // Where the compositor places the window, the place is only kept for the file.
    if (_kept) {
        _kept->place = main_place;
        return;
    }
    if (!settings_open) {
        move(main_place);
        return;
    }
    const QPoint fitted(main_place.x(),
                        top_within(main_place.y(), SETTINGS_HEIGHT, _free_area(main_place)));
    if (fitted != main_place) {
        _lift = Lift{main_place, fitted};
    }
    move(fitted);
}

// The part of a screen that panels leave free: the screen that holds the title bar of a window
// at `top_left`.
QRect Coinhaven::_free_area(QPoint top_left) const {
    const QScreen *holder = QGuiApplication::screenAt(top_left + TitleBar::grip().center());
    if (!holder) {
        holder = screen();
    }
    return holder ? holder->availableGeometry() : QRect();
}

// A right click anywhere but in a field, whose own edit menu takes its clicks, reaches the
// window: its elements have no menus of their own.
void Coinhaven::contextMenuEvent(QContextMenuEvent *event) {
    if (event->reason() == QContextMenuEvent::Keyboard) {
        _open_menu_from_keyboard();
        return;
    }
    _window_menu()->popup(event->globalPos());
}

void Coinhaven::_open_menu_from_keyboard() {
    _window_menu()->open_from_keyboard(_title_bar->below_title());
}

void Coinhaven::_handle_escape() {
    if (settings_open) {
        _toggle_page();
    } else {
        close();
    }
}

void Coinhaven::_toggle_page() {
    const QPoint top_left = pos();
    settings_open = !settings_open;
    SettingsPage *const settings_page = _settings();
    _main_page->setVisible(!settings_open);
    settings_page->setVisible(settings_open);
    // With no other element to take it, Qt leaves the focus in the hidden field, and keys typed
    // on the main page would edit a setting out of sight.
    QWidget *const focused = QApplication::focusWidget();
    if (!settings_open && focused && settings_page->isAncestorOf(focused)) {
        focused->clearFocus();
    }
    _actions->show_page(settings_open);
    // The window grows and shrinks downwards: its top-left corner stays where it was, unless the
    // settings page would reach below its screen's free area; then the window goes up just
    // enough, and back down with the main page unless it was moved in between.
    _fix_size(settings_open ? SETTINGS_HEIGHT : MAIN_HEIGHT);
    if (settings_open) {
        _place_main_page(_main_page_place());
    } else {
        move(_lift && _lift->to == top_left ? _lift->from : top_left);
        _lift.reset();
    }
    QTimer::singleShot(CORNERS_AFTER_PAGE_SWITCH_MS, this, &Coinhaven::_apply_rounded_window);
}

void Coinhaven::_toggle_topmost() {
    const bool on_top = !_is_on_top();
    // Only a change of the file gets here, the pin being off.
    if (_kept) {
        _kept->on_top = on_top;
        return;
    }
    // Through QWidget the flag would destroy and recreate the native window, hiding it and
    // losing its corner shape; the native window takes it in place, and the widget is told.
    if (QWindow *window = windowHandle()) {
        window->setFlag(Qt::WindowStaysOnTopHint, on_top);
        overrideWindowFlags(window->flags());
    } else {
        setWindowFlag(Qt::WindowStaysOnTopHint, on_top);
    }
    _actions->pin_action()->setChecked(on_top);
    _schedule_save();
}

bool Coinhaven::_is_on_top() const {
    if (_kept) {
        return _kept->on_top;
    }
    const Qt::WindowFlags flags = windowHandle() ? windowHandle()->flags() : windowFlags();
    return flags.testFlag(Qt::WindowStaysOnTopHint);
}

void Coinhaven::_apply_rounded_window() {
    const auto functions = load_corner_functions();
    if (!functions) {
        return;
    }
    // A size set a moment ago by a page switch must be in force before it is measured.
    QCoreApplication::sendPostedEvents();
    round_window_corners(reinterpret_cast<void *>(winId()), devicePixelRatioF(), *functions);
}
