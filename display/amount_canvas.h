#pragma once

#include <QBrush>
#include <QPen>
#include <QStaticText>
#include <QWidget>
#include <vector>

#include "canvas_items.h"

// The 92-px band that shows the amount earned today: text items (the amount and its glow) with
// star polygons above them. It paints the items and nothing else; every change repaints only
// the boxes it touches, because the stars move twelve times a second all day.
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

    const std::vector<TextItem> &texts() const { return _texts; }
    const std::vector<PolygonItem> &polygons() const { return _polygons; }

  signals:
    void resized();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    // A laid-out text, shared by every item that shows the same text in the same font.
    struct TextShape {
        QString text;
        QFont font;
        QStaticText layout;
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
    };

    const TextShape &_shape_of(const QString &text, const QFont &font);
    void _place(std::size_t index);

    std::vector<TextItem> _texts;
    std::vector<TextPaint> _text_paints;
    std::vector<PolygonItem> _polygons;
    std::vector<PolygonPaint> _polygon_paints;
    TextShape _last_shape;
    QColor _background;
};
