// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/settings_page.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

#include "style/style.h"
#include "window/border_frame.h"
#include "window/page_layout.h"
#include "window/rest_days_row.h"
#include "window/settings_field.h"
#include "window/text_variable.h"
#include "window/texts.h"
#include "window/window_geometry.h"

namespace {

// The heading, 12 px above the daily panel; its note stands 5 px lower than its title.
constexpr int HEADING_GAP_BELOW = 12;
constexpr int NOTE_DROP = 5;
// The daily panel, 14 px above the fields: its caption and its value each keep 13 px on either
// side and 11 px above and below, inside the panel's line.
constexpr int DAILY_PANEL_GAP_BELOW = 14;
constexpr int DAILY_GAP_X = 13;
constexpr int DAILY_GAP_Y = 11;
// The fields, in two columns 2 × 7 px apart; 11 px below each, its caption 5 px above it.
constexpr int FIELD_GAP_X = 7;
constexpr int FIELD_GAP_BELOW = 11;
constexpr int FIELD_CAPTION_GAP_BELOW = 5;
// The error line 2 px below the fields, the hint 4 px below that.
constexpr int ERROR_GAP_ABOVE = 2;
constexpr int HINT_GAP_ABOVE = 4;
// The rest days in the free band 14 px below the hint, under a caption like a field's.
constexpr int REST_DAYS_GAP_ABOVE = 14;

// A caption above a field that edits `variable`, in cell (row, column) of `grid`.
void add_field(QWidget *fields, QGridLayout *grid, const QString &label, TextVariable *variable,
               int row, int column) {
    auto *frame = new QWidget(fields);
    // Equal columns whatever the captions ask for: the frames take no say in the width.
    frame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *frame_column = column_of(frame);
    auto *caption = make_label(label, COLORS.muted, interface_font(TYPE_SIZES.caption), frame);
    place(frame_column, caption, {.below = FIELD_CAPTION_GAP_BELOW}, Qt::AlignLeft);
    auto *field = new SettingsField(qcolor(COLORS.gold), frame);
    // The field is named after its caption for screen readers.
    caption->setBuddy(field);
    bind_field(field, variable);
    frame_column->addWidget(field);

    auto *cell = new QVBoxLayout;
    cell->setContentsMargins(column == 0 ? 0 : FIELD_GAP_X, 0, column == 0 ? FIELD_GAP_X : 0,
                             FIELD_GAP_BELOW);
    cell->addWidget(frame, 0, Qt::AlignVCenter);
    grid->addLayout(cell, row, column);
}

}  // namespace

SettingsPage::SettingsPage(const Variables &variables, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("settings_page"));
    auto *column = column_of(this);
    const QFont caption_font = interface_font(TYPE_SIZES.caption);
    const QFont note_font = interface_font(TYPE_SIZES.note);

    auto *heading = new QWidget(this);
    auto *heading_row = row_of(heading);
    heading_row->addWidget(make_label(texts::SETTINGS_HEADING, COLORS.text,
                                      interface_font(TYPE_SIZES.heading, true), heading),
                           0, Qt::AlignVCenter);
    heading_row->addStretch(1);
    auto *note_band = new QVBoxLayout;
    note_band->setContentsMargins(0, NOTE_DROP, 0, 0);
    note_band->addWidget(make_label(texts::SAVES_ITSELF, COLORS.muted, note_font, heading));
    heading_row->addLayout(note_band);
    place(column, heading, {.below = HEADING_GAP_BELOW});

    auto *daily_panel = new BorderFrame(qcolor(COLORS.surface), qcolor(COLORS.border), this);
    auto *daily_row = row_of(daily_panel);
    daily_row->setContentsMargins(DAILY_GAP_X, DAILY_GAP_Y, DAILY_GAP_X, DAILY_GAP_Y);
    auto *daily_caption =
        make_label(texts::DAILY_SALARY_CAPTION, COLORS.muted, caption_font, daily_panel);
    auto *daily_value =
        make_label({}, COLORS.gold, money_font(TYPE_SIZES.daily), daily_panel, "daily_value");
    daily_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The panel's line, the caption with its gaps and the value's own gaps leave the rest to the
    // value.
    fix_label_size(daily_value, PAGE_WIDTH - 2 * BORDER_WIDTH - 4 * DAILY_GAP_X -
                                    daily_caption->sizeHint().width());
    bind_label(daily_value, variables.daily);
    daily_row->addWidget(daily_caption, 0, Qt::AlignVCenter);
    daily_row->addSpacing(2 * DAILY_GAP_X);
    daily_row->addWidget(daily_value, 0, Qt::AlignVCenter);
    place(column, daily_panel, {.below = DAILY_PANEL_GAP_BELOW});

    auto *fields = named_widget("fields", this);
    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    add_field(fields, grid, texts::MONTHLY_SALARY_LABEL, variables.salary, 0, 0);
    add_field(fields, grid, texts::WORKDAYS_LABEL, variables.workdays, 0, 1);
    add_field(fields, grid, texts::START_TIME_LABEL, variables.start, 1, 0);
    add_field(fields, grid, texts::END_TIME_LABEL, variables.end, 1, 1);
    place(column, fields, {});

    auto *error_label = make_label({}, COLORS.danger, note_font, this, "error_label");
    error_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fix_label_size(error_label, PAGE_WIDTH);
    bind_label(error_label, variables.error);
    place(column, error_label, {.above = ERROR_GAP_ABOVE});

    place(column, make_label(texts::TIME_FORMAT_HINT, COLORS.muted, note_font, this, "hint_label"),
          {.above = HINT_GAP_ABOVE});

    place(
        column,
        make_label(texts::REST_DAYS_CAPTION, COLORS.muted, caption_font, this, "rest_days_caption"),
        {.above = REST_DAYS_GAP_ABOVE, .below = FIELD_CAPTION_GAP_BELOW}, Qt::AlignLeft);
    _rest_days_row = new RestDaysRow(this);
    place(column, _rest_days_row, {});
    column->addStretch(1);
}
