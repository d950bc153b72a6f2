// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "display/amount_canvas.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "display/box_bands.h"
#include "display/screen_paint.h"
#include "style/style.h"

namespace {

// Antialiased edges reach into the next pixel.
QRect pixels_touched(const QRectF &area) {
    return area.toAlignedRect().adjusted(-1, -1, 1, 1);
}

// The glyphs of `run` whose ink meets `area`: a glyph wholly outside it would be clipped away
// glyph by glyph at a cost.
QGlyphRun glyphs_within(const QGlyphRun &run, const QList<QRectF> &ink, const QRectF &area) {
    if (std::all_of(ink.begin(), ink.end(),
                    [&](const QRectF &box) { return area.contains(box); })) {
        return run;
    }
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    QList<quint32> kept_indexes;
    QList<QPointF> kept_positions;
    for (qsizetype i = 0; i < ink.size(); ++i) {
        if (ink[i].intersects(area)) {
            kept_indexes.append(indexes[i]);
            kept_positions.append(positions[i]);
        }
    }
    QGlyphRun kept = run;
    kept.setGlyphIndexes(kept_indexes);
    kept.setPositions(kept_positions);
    return kept;
}

QRect star_box(const display::StarPoints &points) {
    double left = points[0];
    double right = points[0];
    double top = points[1];
    double bottom = points[1];
    for (std::size_t i = 0; i < points.size(); i += 2) {
        left = std::min(left, points[i]);
        right = std::max(right, points[i]);
        top = std::min(top, points[i + 1]);
        bottom = std::max(bottom, points[i + 1]);
    }
    return pixels_touched(QRectF(QPointF(left, top), QPointF(right, bottom)));
}

// The amount reads as the text its owner gave it, not as an unnamed drawing.
class AmountCanvasAccessibility : public QAccessibleWidget {
  public:
    explicit AmountCanvasAccessibility(AmountCanvas *canvas)
        : QAccessibleWidget(canvas, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return static_cast<AmountCanvas *>(widget())->reading()->now().text();
        }
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *amount_canvas_interface(const QString &, QObject *object) {
    auto *canvas = qobject_cast<AmountCanvas *>(object);
    return canvas ? new AmountCanvasAccessibility(canvas) : nullptr;
}

}  // namespace

AmountCanvas::AmountCanvas(QWidget *parent)
    : QWidget(parent),
      _background(qcolor(COLORS.window)),
      _reading(new CanvasReading(CanvasReading::Announces::name, this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(HEIGHT);
    // Qt asks for an element's interface only when a screen reader or a test looks at it.
    static const bool readable = [] {
        QAccessible::installFactory(amount_canvas_interface);
        return true;
    }();
    Q_UNUSED(readable);
}

TextHandle AmountCanvas::create_text(QPointF position, const QString &text, const QFont &font,
                                     const QColor &fill) {
    _texts.push_back({position, text, font, fill});
    _text_paints.push_back(
        {.shape = _shape_of(text, font), .top_left = {}, .dirty = {}, .pen = QPen(fill)});
    _place(_texts.size() - 1);
    // The text that was on top is now below it.
    _forget_painted(0);
    _note_changed(_text_paints.back().dirty);
    return {_texts.size() - 1};
}

PolygonHandle AmountCanvas::create_polygon(const display::StarPoints &points, const QColor &fill) {
    _polygons.push_back({points, fill, true, {}});
    _polygon_paints.push_back({star_box(points), QBrush(fill), {}, {}});
    _note_changed(_polygon_paints.back().dirty);
    return {_polygons.size() - 1};
}

void AmountCanvas::move_text(TextHandle handle, QPointF position) {
    TextItem &item = _texts[handle.index];
    if (item.position == position) {
        return;
    }
    item.position = position;
    const QRect before = _text_paints[handle.index].dirty;
    _place(handle.index);
    _forget_painted(handle.index);
    _note_changed(before);
    _note_changed(_text_paints[handle.index].dirty);
}

void AmountCanvas::set_text(TextHandle handle, const QString &text, const QFont &font) {
    TextItem &item = _texts[handle.index];
    TextPaint &paint = _text_paints[handle.index];
    item.text = text;
    item.font = font;
    const QRect before = paint.dirty;
    paint.shape = _shape_of(text, font);
    _place(handle.index);
    _forget_painted(handle.index);
    _note_changed(before);
    _note_changed(paint.dirty);
}

void AmountCanvas::set_text_fill(TextHandle handle, const QColor &fill) {
    TextItem &item = _texts[handle.index];
    if (item.fill == fill) {
        return;
    }
    item.fill = fill;
    _text_paints[handle.index].pen = QPen(fill);
    _forget_painted(handle.index);
    _note_changed(_text_paints[handle.index].dirty);
}

void AmountCanvas::set_polygon_points(PolygonHandle handle, const display::StarPoints &points) {
    PolygonItem &item = _polygons[handle.index];
    if (item.points == points) {
        return;
    }
    item.points = points;
    PolygonPaint &paint = _polygon_paints[handle.index];
    const QRect before = paint.dirty;
    paint.dirty = star_box(points);
    if (item.visible) {
        _note_changed(before.united(paint.dirty));
    }
}

void AmountCanvas::set_polygon_style(PolygonHandle handle, const QColor &fill, bool visible) {
    PolygonItem &item = _polygons[handle.index];
    if (item.fill == fill && item.visible == visible) {
        return;
    }
    item.fill = fill;
    item.visible = visible;
    PolygonPaint &paint = _polygon_paints[handle.index];
    paint.brush = QBrush(fill);
    _note_changed(paint.dirty);
}

// The picture does not change: only what is kept of it.
void AmountCanvas::set_polygon_reach(PolygonHandle handle, const QRectF &reach) {
    _polygons[handle.index].reach = reach;
    PolygonPaint &paint = _polygon_paints[handle.index];
    paint.reach = reach.isEmpty() ? QRect() : pixels_touched(reach);
    paint.beneath.clear();
}

qsizetype AmountCanvas::text_layer_bytes() const {
    qsizetype bytes = _lower_texts.bytes();
    for (const PolygonPaint &paint : _polygon_paints) {
        bytes += paint.beneath.bytes();
    }
    return bytes;
}

const AmountCanvas::TextShape &AmountCanvas::_shape_of(const QString &text, const QFont &font) {
    // The glow copies and the amount always change together, so one shape serves all nine.
    if (_last_shape.text == text && _last_shape.font == font && !_last_shape.size.isEmpty()) {
        return _last_shape;
    }
    // One layout gives the glyphs, their advance and their ink, so the text is shaped once per
    // change. It is laid out as QStaticText lays out a line of plain text, so the glyphs land
    // where drawing the text would put them.
    QTextLayout layout(text, font);
    // Otherwise the layout drops its glyphs at the end and shapes the text again for the runs.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    layout.endLayout();
    const QList<QGlyphRun> glyphs = layout.glyphRuns();
    const QSizeF size(line.naturalTextWidth(), QFontMetricsF(font, this).height());
    QRectF ink(QPointF(0, 0), size);
    QList<QList<QRectF>> glyph_ink;
    for (const QGlyphRun &run : glyphs) {
        const QRawFont raw_font = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        QList<QRectF> &run_ink = glyph_ink.emplace_back();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            run_ink.append(raw_font.boundingRect(indexes[i]).translated(positions[i]));
            ink |= run_ink.back();
        }
    }
    _last_shape = {.text = text,
                   .font = font,
                   .glyphs = glyphs,
                   .glyph_ink = glyph_ink,
                   .size = size,
                   .ink = ink};
    return _last_shape;
}

// Text boxes start on whole pixels, so the glyphs are as sharp as the font makes them and the
// glow copies keep their exact offsets from the amount.
void AmountCanvas::_place(std::size_t index) {
    const QPointF centre = _texts[index].position;
    TextPaint &paint = _text_paints[index];
    const QSizeF size = paint.shape.size;
    paint.top_left = QPointF(std::round(centre.x() - size.width() / 2),
                             std::round(centre.y() - size.height() / 2));
    paint.dirty = pixels_touched(paint.shape.ink.translated(paint.top_left));
}

void AmountCanvas::_forget_painted(std::size_t index) {
    if (index + 1 < _texts.size()) {
        _lower_texts.clear();
    }
    for (PolygonPaint &paint : _polygon_paints) {
        paint.beneath.clear();
    }
}

// The first `count` texts lie in this box, clipped to the canvas.
QRect AmountCanvas::_text_area(std::size_t count) const {
    QRect area;
    for (std::size_t i = 0; i < count; ++i) {
        area |= _text_paints[i].dirty;
    }
    return area & rect();
}

void AmountCanvas::_draw_texts(QPainter &painter, std::size_t from, std::size_t to,
                               const QRectF &area) const {
    for (std::size_t i = from; i < to; ++i) {
        const TextPaint &paint = _text_paints[i];
        // Antialiased edges reach into the next pixel.
        const QRectF within = area.adjusted(-1, -1, 1, 1).translated(-paint.top_left);
        painter.setPen(paint.pen);
        for (qsizetype r = 0; r < paint.shape.glyphs.size(); ++r) {
            const QGlyphRun run =
                glyphs_within(paint.shape.glyphs[r], paint.shape.glyph_ink[r], within);
            if (!run.isEmpty()) {
                painter.drawGlyphRun(paint.top_left, run);
            }
        }
    }
}

// The texts below the top one come from their cached layer; they are clipped to the union of
// their boxes there, as drawing them straight onto the canvas was: Qt then blends the glyphs
// span by span, which for these large bold glyphs costs less than its unclipped blit, and the
// pixels are the same. The top text, which the shimmer recolours, is drawn over them.
void AmountCanvas::_draw_all_texts(QPainter &painter, const QRect &area) {
    const std::size_t top = _texts.size() - 1;
    _lower_texts.paint(painter, _text_area(top), _background, [this, top](QPainter &lower) {
        QRegion boxes;
        for (std::size_t i = 0; i < top; ++i) {
            boxes += _text_paints[i].dirty;
        }
        lower.setClipRegion(boxes);
        _draw_texts(lower, 0, top, rect());
    });
    _draw_texts(painter, top, _texts.size(), area);
}

// Each box is painted whole, so a box takes in a noted one that it overlaps where that paints
// no more than the two: a text's old and new boxes are nearly the same, and a star's new style
// repaints the box its move noted.
void AmountCanvas::_note_changed(const QRect &changed) {
    QRect box = changed & rect();
    if (box.isEmpty()) {
        return;
    }
    const auto area = [](const QRect &rect) { return qint64(rect.width()) * rect.height(); };
    for (auto noted = _changed.begin(); noted != _changed.end();) {
        const QRect both = box | *noted;
        if (noted->intersects(box) && area(both) <= area(box) + area(*noted)) {
            box = both;
            _changed.erase(noted);
            noted = _changed.begin();
        } else {
            ++noted;
        }
    }
    _changed.push_back(box);
}

// A star that meets what changed is painted whole, so the stars are drawn without a clip: Qt
// fills a small polygon under a clip of many boxes at a cost, and paints each box once, not
// band by band as a QRegion cuts them. The screen is sent the boxes' banded cover, one piece per
// box: what it adds around them is already on the screen. Sending the one box around them all
// (some 80 KB against 8 KB) cost the X server three times the time and the widget two more
// wake-ups a frame.
void AmountCanvas::show_changes() {
    if (_changed.empty()) {
        return;
    }
    std::vector<QRect> changed = std::exchange(_changed, {});
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < _polygons.size(); ++i) {
            const QRect star = _polygon_paints[i].dirty & rect();
            if (_drawn_over(i, changed) &&
                std::none_of(changed.begin(), changed.end(),
                             [&](const QRect &box) { return box.contains(star); })) {
                changed.push_back(star);
                grew = true;
            }
        }
    }
    const std::vector<QRect> cover = display::banded_cover(changed);
    QRegion region;
    region.setRects(cover.data(), static_cast<int>(cover.size()));
    if (paint_on_screen(*this, region, [&](QPainter &painter) { _paint(painter, changed); })) {
        emit painted(region);
    } else {
        update(region);
    }
}

// A repaint shows what changed there too.
void AmountCanvas::paintEvent(QPaintEvent *event) {
    const QRegion &region = event->region();
    std::erase_if(_changed, [&](const QRect &box) { return (QRegion(box) - region).isEmpty(); });
    QPainter painter(this);
    _paint(painter, std::span(region.begin(), region.end()));
    emit painted(region);
}

// A frame's boxes are those of the stars, whose reaches hold what lies beneath them ready to be
// copied; the texts are drawn only where no reach keeps them, as when they change. The stars are
// drawn above all, whole: the boxes hold every star they meet.
void AmountCanvas::_paint(QPainter &painter, std::span<const QRect> boxes) {
    const QRect text_area = _text_area(_texts.size());
    for (const QRect &box : boxes) {
        painter.fillRect(box, _background);
        const QRect texts = box & text_area;
        if (texts.isEmpty()) {
            continue;
        }
        // Outside the texts a star lies on the bare background, which is not worth keeping.
        const auto kept = std::find_if(
            _polygon_paints.begin(), _polygon_paints.end(),
            [&](const PolygonPaint &paint) { return (paint.reach & text_area).contains(texts); });
        if (kept == _polygon_paints.end()) {
            painter.save();
            painter.setClipRect(texts, Qt::IntersectClip);
            _draw_all_texts(painter, texts);
            painter.restore();
            continue;
        }
        const QRect beneath = kept->reach & text_area;
        kept->beneath.paint(
            painter, beneath, _background,
            [this, beneath](QPainter &layer) { _draw_all_texts(layer, beneath); }, texts);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < _polygons.size(); ++i) {
        if (!_drawn_over(i, boxes)) {
            continue;
        }
        const display::StarPoints &points = _polygons[i].points;
        std::array<QPointF, 8> corners;
        for (std::size_t k = 0; k < corners.size(); ++k) {
            corners[k] = QPointF(points[2 * k], points[2 * k + 1]);
        }
        painter.setBrush(_polygon_paints[i].brush);
        painter.drawPolygon(corners.data(), static_cast<int>(corners.size()));
    }
}

bool AmountCanvas::_drawn_over(std::size_t polygon, std::span<const QRect> boxes) const {
    const QRect &star = _polygon_paints[polygon].dirty;
    return _polygons[polygon].visible &&
           std::any_of(boxes.begin(), boxes.end(),
                       [&](const QRect &box) { return box.intersects(star); });
}

// The layers are clipped to the canvas, and the lowest text lies in all of them.
void AmountCanvas::resizeEvent(QResizeEvent *) {
    _forget_painted(0);
}
