#include "window/coinhaven.h"

#include <QCloseEvent>
#include <QToolTip>

#include "display/amount_canvas.h"
#include "display/amount_rules.h"
#include "display/progress_canvas.h"
#include "display/progress_rules.h"
#include "display/sparkle_rules.h"
#include "engine/money_text.h"
#include "engine/refresh.h"
#include "style/style.h"
#include "window/window_placement.h"

namespace {

constexpr int REFRESH_INTERVAL_MS = 250;
// A minute of refreshes between two announcements of the figures to screen readers.
constexpr int REFRESHES_PER_ANNOUNCEMENT = 60 * 1000 / REFRESH_INTERVAL_MS;
constexpr int ANIMATION_INTERVAL_MS = 80;
constexpr int SAVE_DELAY_MS = 400;
// The corner shape waits until the window system has the window at its size.
constexpr int CORNERS_AFTER_START_MS = 80;

QString from_utf8(const std::string &text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString field_text(const SettingValue &value) {
    return from_utf8(text_form(value));
}

}  // namespace

Coinhaven::Coinhaven(SettingsLocations locations, NowSource now, QWidget *parent)
    : QWidget(parent),
      _settings_file(std::move(locations)),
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
    connect(&_save_job, &QTimer::timeout, this, &Coinhaven::_save_config);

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
    _settings_file.follow([this] { return _live_settings(); },
                          [this](const FileEdits &edits) { _take_file_values(edits); });
    QTimer::singleShot(CORNERS_AFTER_START_MS, this, &Coinhaven::_apply_rounded_window);

    _refresh_timer.setSingleShot(true);
    connect(&_refresh_timer, &QTimer::timeout, this, &Coinhaven::_update_earnings);
    _animation_timer.setSingleShot(true);
    connect(&_animation_timer, &QTimer::timeout, this, &Coinhaven::_animate_gold_effect);
    _update_earnings();
    _animate_gold_effect();
}

void Coinhaven::destroy() {
    close();
}

void Coinhaven::closeEvent(QCloseEvent *event) {
    _save_config();
    _refresh_timer.stop();
    _animation_timer.stop();
    event->accept();
}

void Coinhaven::_schedule_save() {
    _save_job.start(SAVE_DELAY_MS);
}

void Coinhaven::_save_config() {
    _save_job.stop();
    // A failed save is said on standard error and dropped; the next trigger tries again.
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
    const bool save_pending = _save_job.isActive();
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
        _drag_to(start_position(edits.x.value_or(std::int64_t{place.x()}),
                                edits.y.value_or(std::int64_t{place.y()})));
    }
    if (edits.topmost && counts_as_on(*edits.topmost) != _is_on_top()) {
        _toggle_topmost();
    }
    if (!save_pending) {
        _save_job.stop();
    }
}

void Coinhaven::_configure_styles() {
    install_font_substitutes();
    // Tooltips in the widget's own colours and face rather than the desktop's.
    QPalette tip_colours = QToolTip::palette();
    tip_colours.setColor(QPalette::ToolTipBase, qcolor(COLORS.surface));
    tip_colours.setColor(QPalette::ToolTipText, qcolor(COLORS.text));
    QToolTip::setPalette(tip_colours);
    QToolTip::setFont(interface_font(9));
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

    _set_amount_text(from_utf8(view.amount_text));
    daily_var.set(from_utf8(view.daily_text));
    status_var.set(from_utf8(view.status_text));
    error_var.set(from_utf8(view.error_text));
    _progress = view.progress;
    _draw_progress();
    _progress_canvas->set_reading(view.progress * 100.0, from_utf8(percent_text(view.progress)));
    if (_announcements.due(_earned_text, _progress_canvas->reading_text())) {
        _amount_canvas->announce_reading();
        _progress_canvas->announce_reading();
    }
    _refresh_timer.start(REFRESH_INTERVAL_MS);
}

void Coinhaven::_set_amount_text(const QString &text) {
    if (text == _earned_text) {
        return;
    }
    _earned_text = text;
    _amount_canvas->set_reading(texts::earned_reading(text));
    const QFont font = money_font(display::amount_font_size(text));
    for (const TextHandle glow : glow_items) {
        _amount_canvas->set_text(glow, text, font);
    }
    _amount_canvas->set_text(amount_item, text, font);
}

// Runs on every resize of the amount canvas. The texts are anchored at their centres, so a new
// text alone never needs this.
void Coinhaven::_layout_amount_canvas() {
    const double center_x = display::amount_center_x(_amount_canvas->width());
    for (std::size_t k = 0; k < glow_items.size(); ++k) {
        const display::GlowOffset offset = display::GLOW_OFFSETS[k];
        _amount_canvas->move_text(glow_items[k],
                                  {center_x + offset.dx, display::AMOUNT_CENTER_Y + offset.dy});
    }
    _amount_canvas->move_text(amount_item, {center_x, display::AMOUNT_CENTER_Y});
    _position_sparkles(center_x);
}

// Places the stars for the current frame without advancing it: a resize between two frames
// shows the same stars at the new centre.
void Coinhaven::_position_sparkles(double center_x) {
    for (std::size_t i = 0; i < sparkle_items.size(); ++i) {
        const display::SparkleState state =
            display::sparkle_state(sparkle_items[i].row, i, _animation_tick, center_x);
        _amount_canvas->set_polygon_points(sparkle_items[i].polygon,
                                           display::_star_points(state.x, state.y, state.size));
    }
}

void Coinhaven::_animate_gold_effect() {
    ++_animation_tick;
    _amount_canvas->set_text_fill(
        amount_item, qcolor(display::amount_shade(display::shimmer_at(_animation_tick))));
    const double center_x = display::amount_center_x(_amount_canvas->width());
    _position_sparkles(center_x);
    for (std::size_t i = 0; i < sparkle_items.size(); ++i) {
        const display::SparkleState state =
            display::sparkle_state(sparkle_items[i].row, i, _animation_tick, center_x);
        _amount_canvas->set_polygon_style(sparkle_items[i].polygon,
                                          qcolor(display::sparkle_palette[state.colour_index]),
                                          state.visible);
    }
    // Armed when the frame is done, so a slow frame delays the animation instead of piling up.
    _animation_timer.start(ANIMATION_INTERVAL_MS);
}

void Coinhaven::_draw_progress() {
    const display::ProgressLines lines = display::progress_lines(
        _progress_canvas->width(), _progress, _progress_canvas->pixel_grid());
    _progress_canvas->move_line(progress_track, lines.track);
    if (!lines.fill) {
        // The fill keeps its old length while hidden.
        _progress_canvas->set_line_visible(progress_fill, false);
        return;
    }
    // Moved before it is shown, so an old length never reaches the screen.
    _progress_canvas->move_line(progress_fill, *lines.fill);
    _progress_canvas->set_line_visible(progress_fill, true);
}
