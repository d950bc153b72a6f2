// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The floor for the widget's animation: a window that paints the same nine texts and six stars
// every 80 ms and nothing else, repainting only what changed. `--frames N` stops once frame N is
// on screen, as bench_widget_frames does.
#include <QApplication>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>
#include <QTimer>
#include <QWidget>
#include <array>

#include "display/amount_rules.h"
#include "display/sparkle_rules.h"
#include "frame_limit.h"
#include "style/style.h"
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

class Floor : public QWidget {
  public:
    explicit Floor(std::optional<std::int64_t> last) : _last(last) {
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
};

}  // namespace

int main(int argc, char *argv[]) {
    default_to_offscreen();
    QApplication app(argc, argv);
    Floor floor(frame_limit(QApplication::arguments()));
    floor.show();
    return QApplication::exec();
}
