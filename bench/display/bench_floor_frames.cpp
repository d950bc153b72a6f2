// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The floor for the widget's animation: a window that paints the same nine texts and six stars
// every 80 ms and nothing else, repainting only what changed. `--frames N` stops once frame N is
// on screen, as bench_widget_frames does. With `--interface` it is the plain program that shows
// what the widget's main page shows: the title, the title buttons' texts, the caption, the status
// line and the bar as well, in the widget's faces (the Chinese one unhinted, as the widget asks),
// all painted by this one window, and a refresh every 250 ms that repaints the status line when
// its text changes, as the widget's label does.
#include <QApplication>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>
#include <QTimer>
#include <QWidget>
#include <array>
#include <vector>

#include "display/amount_rules.h"
#include "display/sparkle_rules.h"
#include "engine/refresh.h"
#include "frame_limit.h"
#include "style/style.h"
#include "window/texts.h"
#include "window/window_geometry.h"

namespace {

// Where the widget's amount canvas sits in its window: across the page, below the caption. The
// floor shows no interface text and loads no interface font, so that its start stays that of a
// plain program; the caption is taken as the 15 px it is with the project's fonts, which moves
// the stars a little on other fonts but does not change their cost.
constexpr int CAPTION_HEIGHT = 15;
constexpr QPoint BAND(PAGE_LEFT, PAGE_TOP + CAPTION_HEIGHT);
const double CENTER_X = display::amount_center_x(PAGE_WIDTH);

QRect touched(const QRectF &area) {
    return area.toAlignedRect().adjusted(-1, -1, 1, 1);
}

// The interface's places, near the widget's: the caption above the band, the status line and the
// bar below it, the title buttons at the bar's right end (page and pin 5 average characters wide,
// close 3).
constexpr int BAND_HEIGHT = 96;
constexpr QRect CAPTION_BOX(PAGE_LEFT, PAGE_TOP, PAGE_WIDTH, CAPTION_HEIGHT);
constexpr QRect STATUS_BOX(PAGE_LEFT, BAND.y() + BAND_HEIGHT, PAGE_WIDTH, 18);
constexpr QRect TRACK_BOX(PAGE_LEFT + 7, STATUS_BOX.bottom() + 10, PAGE_WIDTH - 14, 8);
constexpr int TITLE_INDENT = 7;
constexpr std::array BUTTON_CHARS{5, 5, 3};

// The widget's texts at the same fixed moment as bench_widget_frames: mid-shift, 13:30.
RefreshView refresh_at_mid_shift() {
    return compute_refresh({"10000", "21.75", "09:00", "18:00"}, make_moment(2026, 12, 14, 13, 30));
}

struct Label {
    QString text;
    QFont font;
    QColor colour;
    QRect box;
    int alignment = Qt::AlignCenter;
};

std::vector<Label> interface_labels() {
    const QFont caption = interface_font(TYPE_SIZES.caption);
    std::vector<Label> labels{
        {texts::APP_NAME, interface_font(TYPE_SIZES.title, true), qcolor(COLORS.text),
         QRect(TITLE_BAR_LEFT + TITLE_INDENT, TITLE_BAR_TOP, TITLE_BAR_WIDTH / 2, TITLE_BAR_HEIGHT),
         Qt::AlignLeft | Qt::AlignVCenter},
        {texts::EARNED_CAPTION, caption, qcolor(COLORS.muted), CAPTION_BOX},
        {QString::fromStdString(refresh_at_mid_shift().status_text), caption, qcolor(COLORS.text),
         STATUS_BOX},
    };
    const QStringList buttons{texts::OPEN_SETTINGS, texts::ON_TOP, texts::CLOSE};
    const std::array colours{COLORS.gold, COLORS.muted, COLORS.danger};
    const int average = QFontMetrics(caption).averageCharWidth();
    int right = TITLE_BAR_LEFT + TITLE_BAR_WIDTH;
    for (int i = 2; i >= 0; --i) {
        const int width = BUTTON_CHARS[i] * average;
        labels.push_back({buttons[i], caption, qcolor(colours[i]),
                          QRect(right - width, TITLE_BAR_TOP, width, TITLE_BAR_HEIGHT)});
        right -= width + 3;
    }
    return labels;
}

class Floor : public QWidget {
  public:
    Floor(std::optional<std::int64_t> last, bool with_interface) : _last(last) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(WINDOW_WIDTH, MAIN_HEIGHT);
        const QString amount = QStringLiteral("¥229.89");
        _font = money_font(display::amount_font_size(amount));
        _text.setText(amount);
        _text.setTextFormat(Qt::PlainText);
        const QFontMetricsF metrics(_font, this);
        const QSizeF size(metrics.horizontalAdvance(amount), metrics.height());
        const QPointF top_left(std::round(BAND.x() + CENTER_X - size.width() / 2),
                               std::round(BAND.y() + display::AMOUNT_CENTER_Y - size.height() / 2));
        const QRectF ink = metrics.boundingRect(amount)
                               .translated(0, metrics.ascent())
                               .united(QRectF(QPointF(0, 0), size));
        for (std::size_t k = 0; k < _glow.size(); ++k) {
            _glow[k] = top_left + QPointF(display::GLOW_OFFSETS[k].dx, display::GLOW_OFFSETS[k].dy);
        }
        _amount = top_left;
        _text_box = touched(ink.translated(top_left).adjusted(-2, -2, 2, 2));
        _glow_pen = QPen(qcolor(COLORS.gold_deep));
        for (std::size_t c = 0; c < _star_brushes.size(); ++c) {
            _star_brushes[c] = QBrush(qcolor(display::sparkle_palette[c]));
        }
        _timer.setSingleShot(true);
        connect(&_timer, &QTimer::timeout, this, &Floor::frame);
        if (with_interface) {
            _labels = interface_labels();
            _refresh.setSingleShot(true);
            connect(&_refresh, &QTimer::timeout, this, &Floor::refresh);
            refresh();
        }
        frame();
    }

  protected:
    void paintEvent(QPaintEvent *event) override {
        const QRegion &dirty = event->region();
        QPainter painter(this);
        painter.fillRect(event->rect(), qcolor(COLORS.window));
        if (dirty.intersects(_text_box)) {
            painter.setFont(_font);
            painter.setPen(_glow_pen);
            for (const QPointF &at : _glow) {
                painter.drawStaticText(at, _text);
            }
            painter.setPen(_amount_pen);
            painter.drawStaticText(_amount, _text);
        }
        if (!_labels.empty() && dirty.intersects(TRACK_BOX)) {
            painter.fillRect(TRACK_BOX, qcolor(COLORS.surface_alt));
            painter.fillRect(TRACK_BOX.adjusted(0, 0, -TRACK_BOX.width() / 2, 0),
                             qcolor(COLORS.gold));
        }
        for (const Label &label : _labels) {
            if (dirty.intersects(label.box)) {
                painter.setFont(label.font);
                painter.setPen(label.colour);
                painter.drawText(label.box, label.alignment, label.text);
            }
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (const Star &star : _stars) {
            if (star.visible && dirty.intersects(star.box)) {
                painter.setBrush(_star_brushes[star.colour]);
                painter.drawPolygon(star.corners.data(), static_cast<int>(star.corners.size()));
            }
        }
        if (_last && _tick >= *_last) {
            QCoreApplication::exit(0);
        }
    }

  private:
    struct Star {
        std::array<QPointF, 8> corners;
        QRect box;
        std::size_t colour = 0;
        bool visible = false;
    };

    // The status line's label repaints only when its text changes.
    void refresh() {
        const QString status = QString::fromStdString(refresh_at_mid_shift().status_text);
        Label &line = _labels[STATUS_LABEL];
        if (status != line.text) {
            line.text = status;
            update(line.box);
        }
        _refresh.start(250);
    }

    void frame() {
        ++_tick;
        const QColor shade = qcolor(display::amount_shade(display::shimmer_at(_tick)));
        if (shade != _amount_pen.color()) {
            _amount_pen = QPen(shade);
            update(_text_box);
        }
        for (std::size_t i = 0; i < _stars.size(); ++i) {
            const display::SparkleState state =
                display::sparkle_state(display::sparkle_specs[i], i, _tick, CENTER_X);
            const display::StarPoints points =
                display::_star_points(BAND.x() + state.x, BAND.y() + state.y, state.size);
            Star &star = _stars[i];
            const QRect before = star.box;
            const bool was_visible = star.visible;
            for (std::size_t k = 0; k < star.corners.size(); ++k) {
                star.corners[k] = QPointF(points[2 * k], points[2 * k + 1]);
            }
            star.box = touched(
                QPolygonF(QList<QPointF>(star.corners.begin(), star.corners.end())).boundingRect());
            star.colour = state.colour_index;
            star.visible = state.visible;
            if (was_visible || star.visible) {
                update(before.united(star.box));
            }
        }
        _timer.start(80);
    }

    std::optional<std::int64_t> _last;
    std::int64_t _tick = 0;
    QFont _font;
    QStaticText _text;
    std::array<QPointF, 8> _glow;
    QPointF _amount;
    QRect _text_box;
    QPen _glow_pen;
    QPen _amount_pen;
    std::array<QBrush, 3> _star_brushes;
    std::array<Star, 6> _stars;
    QTimer _timer;
    // Empty without the interface.
    std::vector<Label> _labels;
    static constexpr std::size_t STATUS_LABEL = 2;
    QTimer _refresh;
};

}  // namespace

int main(int argc, char *argv[]) {
    default_to_offscreen();
    QApplication app(argc, argv);
    Floor floor(frame_limit(QApplication::arguments()),
                QApplication::arguments().contains(QStringLiteral("--interface")));
    floor.show();
    return QApplication::exec();
}
