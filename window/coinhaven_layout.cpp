// The element tree of the widget: title bar, main page and settings page.
#include <QBoxLayout>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>

#include "display/amount_canvas.h"
#include "display/progress_canvas.h"
#include "display/progress_rules.h"
#include "style/style.h"
#include "window/border_frame.h"
#include "window/coinhaven.h"
#include "window/constants.h"
#include "window/placement.h"
#include "window/settings_field.h"
#include "window/texts.h"
#include "window/title_bar.h"
#include "window/window_menu.h"

namespace {

// The label belongs to `parent`, which deletes it with itself. The colour goes into the label's
// own palette as its text role, so no style sheet is involved, and without a `name` the object
// name stays empty.
QLabel *make_label(const QString &text, std::string_view colour, const QFont &font, QWidget *parent,
                   const char *name = nullptr) {
    auto *label = new QLabel(text, parent);
    if (name) {
        label->setObjectName(QString::fromLatin1(name));
    }
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, qcolor(colour));
    label->setPalette(colours);
    return label;
}

// Labels whose text follows a variable get a fixed size, so that a new text repaints the label
// alone instead of laying out the whole window again.
void fix_size(QLabel *label, int width) {
    // The height is one line of the label's current font, whatever its text, so the font has to be
    // set first, as make_label does. An empty label still keeps its line, and nothing below it
    // moves when text arrives.
    label->setFixedSize(width, label->fontMetrics().height());
}

// Installs the column as the widget's own layout. A widget can have only one, so call this once
// per widget. Margins and spacing are zeroed because the style's defaults would add to the gaps
// given at each place().
QVBoxLayout *column_of(QWidget *widget) {
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

// A plain element with the name tests and tools find it by.
QWidget *named_widget(const char *name, QWidget *parent) {
    auto *widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QHBoxLayout *row_of(QWidget *widget) {
    auto *row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}

}  // namespace

// Needs `config_data` filled beforehand, since the pin is drawn from it, and has to run before
// _bind_events, which connects to the title bar, the menu and the canvases made here.
void Coinhaven::_build_ui() {
    auto *outer = new BorderFrame(qcolor(COLORS.window), qcolor(COLORS.border), this);
    outer->setObjectName(QStringLiteral("outer"));
    column_of(this)->addWidget(outer);
    auto *outer_column = column_of(outer);

    _title_bar = new TitleBar(outer);
    // The same reading of the setting decides the window flag in _configure_window, so the pin and
    // the window agree from the start.
    _title_bar->show_on_top(counts_as_on(config_data.topmost));
    place(outer_column, _title_bar,
          {.left = TITLE_BAR_MARGIN, .right = TITLE_BAR_MARGIN, .above = TITLE_BAR_GAP_ABOVE});
    _menu = new WindowMenu(QCoreApplication::applicationFilePath(), this);

    auto *page_container = named_widget("page_container", outer);
    place(outer_column, page_container, {.left = PAGE_MARGIN, .right = PAGE_MARGIN, .below = 15},
          {}, 1);
    _main_page = _build_main_page(page_container);
    _settings_page = _build_settings_page(page_container);

    // Both pages share one column. A hidden widget takes no room in a Qt layout, so the visible
    // page gets the whole container; _toggle_page shows one and hides the other.
    auto *pages = column_of(page_container);
    pages->addWidget(_main_page, 1);
    pages->addWidget(_settings_page, 1);
    // Matches `settings_open`, which starts as false.
    _settings_page->hide();
}

QWidget *Coinhaven::_build_main_page(QWidget *parent) {
    auto *main_page = named_widget("main_page", parent);
    auto *column = column_of(main_page);
    auto *caption = make_label(texts::EARNED_CAPTION, COLORS.muted, interface_font(9), main_page);
    place(column, caption, {}, Qt::AlignHCenter);

    _amount_canvas = new AmountCanvas(main_page);
    _amount_canvas->setObjectName(QStringLiteral("amount_canvas"));
    _amount_canvas->set_reading(texts::earned_reading(_earned_text));
    place(column, _amount_canvas, {});
    // All items start at the origin; the canvas's first resize centres them.
    const QFont amount_font = money_font(36);
    // The glows and the amount share one string and one font and differ only in colour, so they
    // coincide wherever they are put at the same point.
    for (TextHandle &glow : glow_items) {
        glow = _amount_canvas->create_text({}, _earned_text, amount_font, qcolor(COLORS.gold_deep));
    }
    amount_item = _amount_canvas->create_text({}, _earned_text, amount_font, qcolor(COLORS.gold));
    for (std::size_t i = 0; i < sparkle_items.size(); ++i) {
        // The specs are read by the sparkle's index, so there must be at least as many of them as
        // `sparkle_items` has places. Each star is kept with the spec it was built from.
        const display::SparkleSpec &row = display::sparkle_specs[i];
        sparkle_items[i] = {
            _amount_canvas->create_polygon(display::_star_points(0, 0, row.size),
                                           qcolor(COLORS.gold)),
            row,
        };
    }

    auto *status_label = make_label({}, COLORS.text, interface_font(9), main_page, "status_label");
    status_label->setAlignment(Qt::AlignCenter);
    fix_size(status_label, PAGE_WIDTH);
    bind_label(status_label, &status_var);
    place(column, status_label, {.below = 9});

    _progress_canvas = new ProgressCanvas(main_page);
    _progress_canvas->setObjectName(QStringLiteral("progress_canvas"));
    _progress_canvas->setAccessibleName(texts::SHIFT_PROGRESS_NAME);
    // 7 px on each side of the 354 px page leave the canvas 340 px wide, which is where the first
    // track line below ends.
    place(column, _progress_canvas, {.left = 7, .right = 7});
    // The first _draw_progress, in the first refresh, replaces these before anything is shown.
    using display::PROGRESS_INSET, display::PROGRESS_LINE_WIDTH, display::PROGRESS_Y;
    progress_track =
        _progress_canvas->create_line(QLineF(PROGRESS_INSET, PROGRESS_Y, 340, PROGRESS_Y),
                                      qcolor(COLORS.gold_deep), PROGRESS_LINE_WIDTH);
    // Starts and ends at the same x: a fill of no length, for no progress yet.
    progress_fill = _progress_canvas->create_line(
        QLineF(PROGRESS_INSET, PROGRESS_Y, PROGRESS_INSET, PROGRESS_Y), qcolor(COLORS.gold),
        PROGRESS_LINE_WIDTH);
    column->addStretch(1);
    return main_page;
}

QWidget *Coinhaven::_build_settings_page(QWidget *parent) {
    auto *settings_page = named_widget("settings_page", parent);
    auto *column = column_of(settings_page);

    auto *heading = new QWidget(settings_page);
    auto *heading_row = row_of(heading);
    heading_row->addWidget(
        make_label(texts::SETTINGS_HEADING, COLORS.text, interface_font(12, true), heading), 0,
        Qt::AlignVCenter);
    heading_row->addStretch(1);
    auto *note_band = new QVBoxLayout;
    // The 5 px above push the smaller note down beside the larger heading, and the stretch before
    // it keeps it at the right edge.
    note_band->setContentsMargins(0, 5, 0, 0);
    note_band->addWidget(make_label(texts::SAVES_ITSELF, COLORS.muted, interface_font(8), heading));
    heading_row->addLayout(note_band);
    place(column, heading, {.below = 12});

    auto *daily_panel =
        new BorderFrame(qcolor(COLORS.surface), qcolor(COLORS.border), settings_page);
    auto *daily_row = row_of(daily_panel);
    // Replaces the zero margins row_of has just set.
    daily_row->setContentsMargins(13, 11, 13, 11);
    auto *daily_caption =
        make_label(texts::DAILY_SALARY_CAPTION, COLORS.muted, interface_font(9), daily_panel);
    auto *daily_value = make_label({}, COLORS.gold, money_font(13), daily_panel, "daily_value");
    daily_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Panel line, the caption with its gaps, and the value's own gaps leave the rest to the value.
    fix_size(daily_value, PAGE_WIDTH - 2 - 13 * 4 - daily_caption->sizeHint().width());
    bind_label(daily_value, &daily_var);
    daily_row->addWidget(daily_caption, 0, Qt::AlignVCenter);
    daily_row->addSpacing(26);
    daily_row->addWidget(daily_value, 0, Qt::AlignVCenter);
    place(column, daily_panel, {.below = 14});

    auto *fields = named_widget("fields", settings_page);
    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Qt's Tab key follows the order in which the fields are created, so these calls also set the
    // way through them: salary, workdays, start, end.
    _field(fields, grid, texts::MONTHLY_SALARY_LABEL, &salary_var, 0, 0);
    _field(fields, grid, texts::WORKDAYS_LABEL, &workdays_var, 0, 1);
    _field(fields, grid, texts::START_TIME_LABEL, &start_var, 1, 0);
    _field(fields, grid, texts::END_TIME_LABEL, &end_var, 1, 1);
    place(column, fields, {});

    auto *error_label =
        make_label({}, COLORS.danger, interface_font(8), settings_page, "error_label");
    error_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The label does not wrap, so a message has to fit on one line of 354 px.
    fix_size(error_label, PAGE_WIDTH);
    bind_label(error_label, &error_var);
    place(column, error_label, {.above = 2});

    auto *hint_label = make_label(texts::TIME_FORMAT_HINT, COLORS.muted, interface_font(8),
                                  settings_page, "hint_label");
    place(column, hint_label, {.above = 4});
    column->addStretch(1);
    return settings_page;
}

// Builds a caption above its field and puts the pair in one grid cell. Edits reach the rest of the
// window through `variable`, whose written signal _bind_events connects to the delayed save.
void Coinhaven::_field(QWidget *fields, QGridLayout *grid, const QString &label,
                       TextVariable *variable, int row, int column) {
    auto *frame = new QWidget(fields);
    // Equal columns whatever the captions ask for: the frames take no say in the width.
    frame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *frame_column = column_of(frame);
    auto *caption = make_label(label, COLORS.muted, interface_font(9), frame);
    place(frame_column, caption, {.below = 5}, Qt::AlignLeft);
    auto *field = new SettingsField(qcolor(COLORS.gold), frame);
    // The field is named after its caption for screen readers.
    caption->setBuddy(field);
    bind_field(field, variable);
    frame_column->addWidget(field);

    auto *cell = new QVBoxLayout;
    // The inner sides get 7 px each, making a 14 px gutter while the outer edges stay flush with
    // the page: columns of 177 px leave each frame 170. The 11 px below separate the rows.
    cell->setContentsMargins(column == 0 ? 0 : 7, 0, column == 0 ? 7 : 0, 11);
    cell->addWidget(frame, 0, Qt::AlignVCenter);
    grid->addLayout(cell, row, column);
}
