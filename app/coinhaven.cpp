/*
 * Keeps the widget in step with its settings and the clock. The constructor loads the settings
 * into text variables, builds the window and runs the first refresh; each refresh reads those
 * variables, publishes the computed texts to others and arms the next one. Changes travel the
 * other way: a write to a setting variable, a finished drag or a pin switch restarts the save
 * timer, and the file is written once 400 ms pass without another. Closing saves at once and stops
 * the refreshes.
 */
#include "coinhaven.h"

#include <QCloseEvent>

#include "config_loader.h"
#include "config_writer.h"
#include "constants.h"
#include "refresh.h"
#include "style.h"
#include "title_button.h"

namespace {

constexpr int REFRESH_INTERVAL_MS = 250;
constexpr int SAVE_DELAY_MS = 400;

QString from_utf8(const std::string &text) {
    // The length is passed along, so a zero byte inside the text does not cut it short.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString field_text(const SettingValue &value) {
    return from_utf8(text_form(value));
}

}  // namespace

// Members initialise in the order of their declaration, so config_data must be declared after
// _locations, which load_config reads here.
Coinhaven::Coinhaven(SettingsLocations locations, NowSource now, QWidget *parent)
    : QWidget(parent),
      _locations(std::move(locations)),
      _now(std::move(now)),
      config_data(load_config(_locations)) {
    // An accepted close deletes the widget, so it must be created with new and not used after
    // closing.
    setAttribute(Qt::WA_DeleteOnClose);
    _save_job.setSingleShot(true);
    _save_job.setTimerType(Qt::PreciseTimer);
    connect(&_save_job, &QTimer::timeout, this, &Coinhaven::_save_config);

    // The observers that save are attached later, in _bind_events, so these writes save nothing.
    salary_var.set(field_text(config_data.monthly_salary));
    workdays_var.set(field_text(config_data.workdays));
    start_var.set(field_text(config_data.start_time));
    end_var.set(field_text(config_data.end_time));
    daily_var.set(QStringLiteral("¥0.00"));
    status_var.set(QStringLiteral("等待计算"));

    // _bind_events comes last because it connects the widgets that _build_ui creates.
    _configure_window();
    _configure_styles();
    _build_ui();
    _bind_events();
    QTimer::singleShot(80, this, &Coinhaven::_apply_rounded_window);

    // Single-shot, and armed again at the end of _update_earnings, so a slow refresh delays the
    // next instead of letting refreshes pile up.
    _refresh_timer.setSingleShot(true);
    connect(&_refresh_timer, &QTimer::timeout, this, &Coinhaven::_update_earnings);
    _update_earnings();
}

void Coinhaven::destroy() {
    close();
}

void Coinhaven::closeEvent(QCloseEvent *event) {
    _save_config();
    _refresh_timer.stop();
    event->accept();
}

void Coinhaven::_schedule_save() {
    // Starting a running timer restarts it: edits at 0, 100 and 300 ms give one save, at 700 ms.
    _save_job.start(SAVE_DELAY_MS);
}

void Coinhaven::_save_config() {
    // On a direct call, as from closeEvent, this cancels the delayed save that would otherwise
    // write the same values again.
    _save_job.stop();
    // A failed save is dropped; the next trigger writes the whole file again.
    save_settings_file(_locations, {
                                       .monthly_salary = salary_var.value().toStdString(),
                                       .workdays = workdays_var.value().toStdString(),
                                       .start_time = start_var.value().toStdString(),
                                       .end_time = end_var.value().toStdString(),
                                       .x = x(),
                                       .y = y(),
                                       .topmost = _is_on_top(),
                                   });
}

void Coinhaven::_configure_styles() {
    install_font_substitutes();
    // Starting from the current palette keeps the Window colour that _configure_window has already
    // set.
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
    _refresh_timer.start(REFRESH_INTERVAL_MS);
}

void Coinhaven::_set_amount_text(const QString &text) {
    if (text == _earned_text) {
        return;
    }
    _earned_text = text;
}

void Coinhaven::_draw_progress() {
}
