// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QBrush>
#include <QGlyphRun>
#include <QPen>
#include <QRegion>
#include <QWidget>
#include <span>
#include <vector>

#include "display/cached_layer.h"
#include "display/canvas_items.h"
#include "display/canvas_reading.h"

// The 92-px canvas that shows the amount earned today: text items (the amount and its glow) with
// star polygons above them, which the amount band creates and changes. It paints the items and
// nothing else; every change repaints only the boxes it touches, because the stars move twelve
// times a second all day, and the changes are shown together: straight into the window's
// backing store and onto the screen where they can be, else by a repaint. The texts change far
// less often than the stars move, so they are kept painted: the texts below the top one in a cached
// layer, and all of them beneath each star's reach. The top text is the amount, which the shimmer
// recolours; the glow below it keeps its colour until the text changes, so a new shade costs a copy
// of the glow and one glyph run, and a frame only copies what lies beneath the stars and draws
// them.
class AmountCanvas : public QWidget {
    Q_OBJECT
  public:
    static constexpr int HEIGHT = 92;

    explicit AmountCanvas(QWidget *parent);

    // Texts are stacked in creation order, and all polygons lie above all texts.
    TextHandle create_text(QPointF position, const QString &text, const QFont &font,
                           const QColor &fill);
    PolygonHandle create_polygon(const display::StarPoints &points, const QColor &fill);

    void move_text(TextHandle handle, QPointF position);
    void set_text(TextHandle handle, const QString &text, const QFont &font);
    void set_text_fill(TextHandle handle, const QColor &fill);
    void set_polygon_points(PolygonHandle handle, const display::StarPoints &points);
    void set_polygon_style(PolygonHandle handle, const QColor &fill, bool visible);
    void set_polygon_reach(PolygonHandle handle, const QRectF &reach);

    // Shows what the changes since the last call touched.
    void show_changes();

    const std::vector<TextItem> &texts() const { return _texts; }
    const std::vector<PolygonItem> &polygons() const { return _polygons; }

    // The memory the painted texts take while they are kept, in bytes.
    qsizetype text_layer_bytes() const;

    // What a screen reader reads for the canvas: its owner sets it.
    CanvasReading *reading() const { return _reading; }

  signals:
    // `region` was painted, by a repaint or straight onto the screen.
    void painted(const QRegion &region);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    // A laid-out text, shared by every item that shows the same text in the same font.
    struct TextShape {
        QString text;
        QFont font;
        QList<QGlyphRun> glyphs;
        // Each glyph's ink, run by run, relative to the box's top-left corner.
        QList<QList<QRectF>> glyph_ink;
        QSizeF size;
        // Where the glyphs may paint, relative to the box's top-left corner.
        QRectF ink;
    };

    struct TextPaint {
        TextShape shape;
        QPointF top_left;
        QRect dirty;
        QPen pen;
    };

    struct PolygonPaint {
        QRect dirty;
        QBrush brush;
        // The pixels the star may touch as it moves, and the texts and background there, which
        // it moves over at every frame.
        QRect reach;
        CachedLayer beneath;
    };

    const TextShape &_shape_of(const QString &text, const QFont &font);
    void _place(std::size_t index);
    // `box` is to be shown at the next show_changes().
    void _note_changed(const QRect &box);
    void _paint(QPainter &painter, std::span<const QRect> boxes);
    // Whether a shown star meets one of `boxes`.
    bool _drawn_over(std::size_t polygon, std::span<const QRect> boxes) const;
    // Text `index` changed: drop the layers that show it.
    void _forget_painted(std::size_t index);
    QRect _text_area(std::size_t count) const;
    // Draws the glyphs of texts `from` to `to` whose ink meets `area`, in canvas coordinates.
    void _draw_texts(QPainter &painter, std::size_t from, std::size_t to, const QRectF &area) const;
    void _draw_all_texts(QPainter &painter, const QRect &area);

    std::vector<TextItem> _texts;
    std::vector<TextPaint> _text_paints;
    std::vector<PolygonItem> _polygons;
    std::vector<PolygonPaint> _polygon_paints;
    TextShape _last_shape;
    QColor _background;
    CachedLayer _lower_texts;
    // What the changes touched since they were last shown.
    std::vector<QRect> _changed;
    CanvasReading *_reading;
};
