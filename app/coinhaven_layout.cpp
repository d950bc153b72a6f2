// The element tree of the widget: title bar, main page and settings page.
#include <QBoxLayout>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>

#include "amount_canvas.h"
#include "border_frame.h"
#include "coinhaven.h"
#include "constants.h"
#include "placement.h"
#include "progress_canvas.h"
#include "progress_rules.h"
#include "settings_field.h"
#include "style.h"
#include "title_button.h"
#include "title_menu.h"

namespace {

// Changes only the WindowText role, with which QLabel draws plain text; the label's other colours
// stay as they were. The parent owns the label.
QLabel *make_label(const QString &text, std::string_view colour, const QFont &font,
                   QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, qcolor(colour));
    label->setPalette(colours);
    return label;
}

// Labels whose text follows a variable get a fixed size, so that a new text repaints the label
// alone instead of laying out the whole window again.
void fix_size(QLabel *label, int width) {
    label->setFixedSize(width, label->fontMetrics().height());
}

// Installs a column as the widget's layout, so call it once per widget: Qt refuses a second
// layout. The style's default margins and spacing are cleared because the sizes here are counted
// in exact pixels, and each gap is given where it is needed.
QVBoxLayout *column_of(QWidget *widget) {
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

QHBoxLayout *row_of(QWidget *widget) {
    auto *row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}

}  // namespace

// Builds the tree from the outside in, since each element needs its parent first. It must run
// after the constructor has loaded config_data, which decides the pin button's text, and before
// _bind_events, which uses the title bar, the menu and the canvases.
void Coinhaven::_build_ui() {
    outer = new BorderFrame(qcolor(COLORS.window), qcolor(COLORS.border), this);
    column_of(this)->addWidget(outer);
    auto *outer_column = column_of(outer);

    titlebar = new QWidget(outer);
    titlebar->setFixedHeight(46);
    place(outer_column, titlebar, {.left = 10, .right = 10, .above = 5});
    auto *title_row = row_of(titlebar);
    title_label =
        make_label(QString::fromLatin1(APP_NAME), COLORS.text, interface_font(10, true), titlebar);
    title_row->addSpacing(7);
    title_row->addWidget(title_label, 0, Qt::AlignVCenter);
    title_row->addStretch(1);
    // The buttons are created close first, but they stand in the order in which they join the row:
    // page, pin, close. The pin text is chosen by the same test that sets the stay-on-top flag in
    // _configure_window, so the two agree at the start.
    close_button = _title_button(QStringLiteral("×"), &Coinhaven::destroy, COLORS.danger, 3);
    pin_button = _title_button(
        counts_as_on(config_data.topmost) ? QStringLiteral("置顶") : QStringLiteral("普通"),
        &Coinhaven::_toggle_topmost, COLORS.muted, 5);
    page_button = _title_button(QStringLiteral("设置"), &Coinhaven::_toggle_page, COLORS.gold, 5);
    // The gap follows each of these two buttons, so the close button also gets its 3 px on the
    // left and ends flush with the bar.
    for (TitleButton *button : {page_button, pin_button}) {
        title_row->addWidget(button, 0, Qt::AlignVCenter);
        title_row->addSpacing(3);
    }
    title_row->addWidget(close_button, 0, Qt::AlignVCenter);
    title_menu = new TitleMenu(QCoreApplication::applicationFilePath(), this);

    // The title bar has a fixed height, so the stretch of 1 gives the pages all the height that
    // remains. The 17 px on each side, with the border, leave the width that PAGE_WIDTH states;
    // change them together.
    page_container = new QWidget(outer);
    place(outer_column, page_container, {.left = 17, .right = 17, .below = 15}, {}, 1);
    main_page = new QWidget(page_container);
    settings_page = new QWidget(page_container);
    _build_main_page();
    _build_settings_page();

    // Both pages share one column. Qt's layouts give a hidden widget no room, so the visible page
    // fills the container, and _toggle_page only has to switch visibility.
    auto *pages = column_of(page_container);
    pages->addWidget(main_page, 1);
    pages->addWidget(settings_page, 1);
    settings_page->hide();
}

void Coinhaven::_build_main_page() {
    auto *column = column_of(main_page);
    auto *caption =
        make_label(QStringLiteral("今天已经赚到"), COLORS.muted, interface_font(9), main_page);
    place(column, caption, {}, Qt::AlignHCenter);

    amount_canvas = new AmountCanvas(main_page);
    place(column, amount_canvas, {});
    // All items start at the origin; the canvas's first resize centres them.
    const QFont amount_font = money_font(36);
    for (TextHandle &glow : glow_items) {
        glow = amount_canvas->create_text({}, _earned_text, amount_font, qcolor(COLORS.gold_deep));
    }
    amount_item = amount_canvas->create_text({}, _earned_text, amount_font, qcolor(COLORS.gold));
    // The loop runs over sparkle_items, so sparkle_specs must have at least as many rows. Each
    // star is drawn around the origin at its row's size, and the row is kept beside its handle for
    // placing it later.
    for (std::size_t i = 0; i < sparkle_items.size(); ++i) {
        const display::SparkleSpec &row = display::sparkle_specs[i];
        sparkle_items[i] = {
            amount_canvas->create_polygon(display::_star_points(0, 0, row.size),
                                          qcolor(COLORS.gold)),
            row,
        };
    }

    status_label = make_label({}, COLORS.text, interface_font(9), main_page);
    status_label->setAlignment(Qt::AlignCenter);
    // The height comes from the font and not from the text, so the size is right although the
    // label is still empty.
    fix_size(status_label, PAGE_WIDTH);
    bind_label(status_label, &status_var);
    place(column, status_label, {.below = 9});

    progress_canvas = new ProgressCanvas(main_page);
    // The margins leave the canvas 354 - 7 - 7 = 340 px of the page's width.
    place(column, progress_canvas, {.left = 7, .right = 7});
    // The first _draw_progress, in the first refresh, replaces these before anything is shown.
    using display::PROGRESS_INSET, display::PROGRESS_LINE_WIDTH, display::PROGRESS_Y;
    progress_track =
        progress_canvas->create_line(QLineF(PROGRESS_INSET, PROGRESS_Y, 340, PROGRESS_Y),
                                     qcolor(COLORS.gold_deep), PROGRESS_LINE_WIDTH);
    progress_fill =
        progress_canvas->create_line(QLineF(PROGRESS_INSET, PROGRESS_Y, PROGRESS_INSET, PROGRESS_Y),
                                     qcolor(COLORS.gold), PROGRESS_LINE_WIDTH);
    // Takes up the spare height, so the rows above keep their own heights and stay at the top.
    column->addStretch(1);
}

void Coinhaven::_build_settings_page() {
    auto *column = column_of(settings_page);

    auto *heading = new QWidget(settings_page);
    auto *heading_row = row_of(heading);
    heading_row->addWidget(
        make_label(QStringLiteral("薪资设置"), COLORS.text, interface_font(12, true), heading), 0,
        Qt::AlignVCenter);
    heading_row->addStretch(1);
    // This layout exists only to carry the 5 px top margin, which sets the small note lower beside
    // the larger heading. It has no parent until addLayout hands it to the row.
    auto *note_band = new QVBoxLayout;
    note_band->setContentsMargins(0, 5, 0, 0);
    note_band->addWidget(
        make_label(QStringLiteral("自动保存"), COLORS.muted, interface_font(8), heading));
    heading_row->addLayout(note_band);
    place(column, heading, {.below = 12});

    auto *daily_panel =
        new BorderFrame(qcolor(COLORS.surface), qcolor(COLORS.border), settings_page);
    auto *daily_row = row_of(daily_panel);
    // These side margins and the 26 px before the value make up the 13 * 4 in the value's width
    // below. With a caption 90 px wide the value gets 354 - 2 - 52 - 90 = 210 px. Change the
    // margins, the gap and that sum together, or the row no longer fits the panel exactly.
    daily_row->setContentsMargins(13, 11, 13, 11);
    auto *daily_caption =
        make_label(QStringLiteral("自动计算日薪"), COLORS.muted, interface_font(9), daily_panel);
    auto *daily_value = make_label({}, COLORS.gold, money_font(13), daily_panel);
    daily_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Panel line, the caption with its gaps, and the value's own gaps leave the rest to the value.
    fix_size(daily_value, PAGE_WIDTH - 2 - 13 * 4 - daily_caption->sizeHint().width());
    bind_label(daily_value, &daily_var);
    daily_row->addWidget(daily_caption, 0, Qt::AlignVCenter);
    daily_row->addSpacing(26);
    daily_row->addWidget(daily_value, 0, Qt::AlignVCenter);
    place(column, daily_panel, {.below = 14});

    // Must exist before the first call of _field, which makes it the parent of each frame.
    fields = new QWidget(settings_page);
    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Qt's default Tab order follows creation, so the order of these calls also sets the way
    // through the fields: salary, workdays, start, end.
    _field(grid, QStringLiteral("月薪（元）"), &salary_var, 0, 0);
    _field(grid, QStringLiteral("每月计薪工作日"), &workdays_var, 0, 1);
    _field(grid, QStringLiteral("上班时间"), &start_var, 1, 0);
    _field(grid, QStringLiteral("下班时间"), &end_var, 1, 1);
    place(column, fields, {});

    // Keeps its fixed height while there is no error, so a message that comes or goes does not
    // shift the hint below.
    error_label = make_label({}, COLORS.danger, interface_font(8), settings_page);
    error_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fix_size(error_label, PAGE_WIDTH);
    bind_label(error_label, &error_var);
    place(column, error_label, {.above = 2});

    hint_label = make_label(QStringLiteral("时间格式 HH:MM · 支持跨午夜班次"), COLORS.muted,
                            interface_font(8), settings_page);
    place(column, hint_label, {.above = 4});
    column->addStretch(1);
}

// The width counts characters, not pixels: where "0" is 6 px wide, 5 gives 5 * 6 + 4 = 34 px. The
// button belongs to the title bar, but the caller must still add it to the row.
TitleButton *Coinhaven::_title_button(const QString &text, void (Coinhaven::*command)(),
                                      std::string_view foreground, int width) {
    auto *button = new TitleButton(text, qcolor(foreground), width, titlebar);
    // A right click on a button would otherwise reach the title bar behind it and open its menu.
    button->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(button, &TitleButton::clicked, this, command);
    return button;
}

// Stacks a caption over an input bound to the variable and puts both into one grid cell. The
// margins below assume two columns: any column other than 0 is treated as the right-hand one.
void Coinhaven::_field(QGridLayout *grid, const QString &label, TextVariable *variable, int row,
                       int column) {
    auto *frame = new QWidget(fields);
    // Equal columns whatever the captions ask for: the frames take no say in the width.
    frame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *frame_column = column_of(frame);
    place(frame_column, make_label(label, COLORS.muted, interface_font(9), frame), {.below = 5},
          Qt::AlignLeft);
    auto *field = new SettingsField(qcolor(COLORS.gold), frame);
    bind_field(field, variable);
    frame_column->addWidget(field);

    // Each column gives 7 px to the gap between them, 14 in all, and the outer edges stay flush
    // with the page. Of a 177 px column, half of 354, the field gets 170. The 11 px below
    // separates the rows and also follows the last one.
    auto *cell = new QVBoxLayout;
    cell->setContentsMargins(column == 0 ? 0 : 7, 0, column == 0 ? 7 : 0, 11);
    cell->addWidget(frame, 0, Qt::AlignVCenter);
    grid->addLayout(cell, row, column);
}
