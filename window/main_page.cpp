// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/main_page.h"

#include <QBoxLayout>
#include <QLabel>

#include "display/amount_band.h"
#include "display/progress_canvas.h"
#include "style/style.h"
#include "window/page_layout.h"
#include "window/text_variable.h"
#include "window/texts.h"
#include "window/window_geometry.h"

namespace {

// The status line stands right under the amount, 9 px above the bar; the bar is inset 7 px
// further than the rest of the page on each side.
constexpr int STATUS_GAP_BELOW = 9;
constexpr int PROGRESS_INDENT = 7;

}  // namespace

MainPage::MainPage(TextVariable *status, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("main_page"));
    auto *column = column_of(this);
    const QFont caption_font = interface_font(TYPE_SIZES.caption);
    place(column, make_label(texts::EARNED_CAPTION, COLORS.muted, caption_font, this), {},
          Qt::AlignHCenter);

    // The band reads as the caption above it and the amount.
    _amount_band = new AmountBand(texts::NO_AMOUNT_YET, texts::EARNED_CAPTION, this);
    _amount_band->setObjectName(QStringLiteral("amount_band"));
    place(column, _amount_band, {});

    auto *status_label = make_label({}, COLORS.text, caption_font, this, "status_label");
    status_label->setAlignment(Qt::AlignCenter);
    fix_label_size(status_label, PAGE_WIDTH);
    bind_label(status_label, status);
    place(column, status_label, {.below = STATUS_GAP_BELOW});

    _progress_canvas = new ProgressCanvas(this);
    _progress_canvas->setObjectName(QStringLiteral("progress_canvas"));
    _progress_canvas->setAccessibleName(texts::SHIFT_PROGRESS_NAME);
    place(column, _progress_canvas, {.left = PROGRESS_INDENT, .right = PROGRESS_INDENT});
    column->addStretch(1);
}
