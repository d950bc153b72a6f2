#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "display/canvas_items.h"
#include "engine/clock.h"
#include "platform/local_clock.h"
#include "settings/locations.h"
#include "settings/settings_record.h"
#include "settings/shared_settings_file.h"
#include "window/announcement_pace.h"
#include "window/text_variable.h"
#include "window/texts.h"

class AmountCanvas;
class ProgressCanvas;
class QGridLayout;
class TitleBar;
class WindowMenu;

using NowSource = std::function<Moment()>;

// The widget: one frameless window that owns every piece of run-time state, the text
// variables, the element tree and the deferred calls that drive the refresh.
class Coinhaven : public QWidget {
    Q_OBJECT
  public:
    // The settings are read from and saved under `locations`; `now` is read once per refresh.
    // Tests and tools pass a folder of their own and a fixed moment.
    explicit Coinhaven(SettingsLocations locations, NowSource now = local_now,
                       QWidget *parent = nullptr);

    // Closes the widget for good: the close button and Escape on the main page call this, and
    // the window manager's close request takes the same path, closeEvent, which saves at once.
    void destroy();

    // Writes the settings at once and keeps running: an ending session asks for this before it
    // closes the windows, and a logout may still be cancelled.
    void save_now() { _save_config(); }

    // Animation frames drawn so far; tests and tools read it to follow the animation.
    std::int64_t animation_tick() const { return _animation_tick; }

  protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    void _configure_window();
    void _fix_size(int height);
    void _configure_styles();
    void _build_ui();
    QWidget *_build_main_page(QWidget *parent);
    QWidget *_build_settings_page(QWidget *parent);
    void _field(QWidget *fields, QGridLayout *grid, const QString &label, TextVariable *variable,
                int row, int column);
    void _bind_events();
    void _handle_escape();
    void _open_menu_from_keyboard();
    void _apply_rounded_window();
    void _schedule_save();
    void _save_config();
    SavedSettings _live_settings() const;
    void _take_file_values(const FileEdits &edits);
    bool _is_on_top() const;
    void _update_earnings();
    void _set_amount_text(const QString &text);
    void _layout_amount_canvas();
    void _position_sparkles(double center_x);
    void _animate_gold_effect();
    void _draw_progress();
    void _toggle_page();
    void _toggle_topmost();
    void _drag_to(QPoint top_left);
    void _keep_within_reach();
    QPoint _main_page_place() const;
    QRect _free_area() const;

    // The settings file, shared with other copies and hand edits.
    SharedSettingsFile _settings_file;
    NowSource _now;
    SettingsRecord config_data;
    QTimer _save_job;
    double _progress = 0.0;
    std::int64_t _animation_tick = 0;
    QString _earned_text = texts::NO_AMOUNT_YET;
    AnnouncementPace _announcements;
    bool settings_open = false;
    // Where the settings page stood the window when it had to move it up to fit above the bottom
    // of its screen, and where it stood before: the main page's place, which is saved and which
    // the main page returns to unless the window was moved meanwhile.
    struct Lift {
        QPoint from;
        QPoint to;
    };
    std::optional<Lift> _lift;
    QTimer _refresh_timer;
    QTimer _animation_timer;

    // The settings in the fields and the figures shown, each named after itself for tests and
    // tools that reach them as an edit would.
    TextVariable salary_var;
    TextVariable workdays_var;
    TextVariable start_var;
    TextVariable end_var;
    TextVariable daily_var;
    TextVariable status_var;
    TextVariable error_var;

    // The elements the window changes after it is built; the rest live in the element tree.
    TitleBar *_title_bar = nullptr;
    WindowMenu *_menu = nullptr;
    QWidget *_main_page = nullptr;
    QWidget *_settings_page = nullptr;
    AmountCanvas *_amount_canvas = nullptr;
    ProgressCanvas *_progress_canvas = nullptr;

    // A sparkle's polygon on the amount canvas and the row of the sparkle table it follows.
    struct SparkleItem {
        PolygonHandle polygon;
        display::SparkleSpec row;
    };

    std::array<TextHandle, 8> glow_items;
    TextHandle amount_item;
    std::array<SparkleItem, 6> sparkle_items;
    LineHandle progress_track;
    LineHandle progress_fill;
};
