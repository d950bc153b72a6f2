// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QBackingStore>
#include <QImage>
#include <QPaintEvent>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

#include "display/amount_band.h"
#include "display/amount_canvas.h"
#include "display/amount_rules.h"
#include "display/progress_canvas.h"
#include "display/sparkle_rules.h"
#include "style/style.h"

// The canvases repaint only what an item change touches: the widget animates all day.
namespace {

// What a canvas painted: the progress canvas paints in its paint events, the amount canvas says
// what it painted, in a repaint or straight onto the screen.
class PaintLog : public QObject {
  public:
    QRegion painted;
    int paints = 0;

    void listen_to(AmountCanvas &canvas) {
        connect(&canvas, &AmountCanvas::painted, this, &PaintLog::note);
    }
    void note(const QRegion &region) {
        painted += region;
        ++paints;
    }

  protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            note(static_cast<QPaintEvent *>(event)->region());
        }
        return false;
    }
};

enum class Change {
    SameFill,
    SamePoints,
    SameStyle,
    SamePosition,
    HiddenStarMoves,
    SameLine,
    FinerThanTheRaster
};

}  // namespace

class TestCanvases : public QObject {
    Q_OBJECT

    std::unique_ptr<AmountCanvas> amount;
    std::unique_ptr<ProgressCanvas> progress;
    // Both handles belong to the amount canvas of the current row; init replaces them together
    // with it.
    TextHandle text;
    PolygonHandle star;
    PaintLog log;

    // A star far left, a text far right: each change touches one of them only.
    const QPointF star_at{40, 30};
    const QPointF text_at{260, 48};

    // Paints still queued from showing the windows would be counted as the effect of a test's
    // change. Hence the order: exposed, at least two paints logged, 50 ms for stragglers, and only
    // then the reset.
    void settle() {
        QVERIFY(QTest::qWaitForWindowExposed(amount.get()));
        QVERIFY(QTest::qWaitForWindowExposed(progress.get()));
        QTRY_VERIFY(log.paints >= 2);
        QTest::qWait(50);
        log.painted = {};
        log.paints = 0;
    }

  private slots:
    void init() {
        amount = std::make_unique<AmountCanvas>(nullptr);
        amount->resize(354, AmountCanvas::HEIGHT);
        text = amount->create_text(text_at, "¥229.89", money_font(26), qcolor(COLORS.gold));
        star = amount->create_polygon(display::_star_points(star_at.x(), star_at.y(), 2),
                                      qcolor(COLORS.gold));
        // Half the shift: the fill runs from 6 to 170 over the track from 6 to 334.
        progress = std::make_unique<ProgressCanvas>(nullptr);
        progress->resize(340, ProgressCanvas::HEIGHT);
        progress->show_progress(0.5, {});
        log.listen_to(*amount);
        progress->installEventFilter(&log);
        amount->show();
        progress->show();
        settle();
    }
    void cleanup() {
        amount.reset();
        progress.reset();
    }

    void a_moving_star_repaints_its_old_and_new_boxes_only() {
        amount->set_polygon_points(star, display::_star_points(star_at.x() + 2, star_at.y(), 2));
        amount->show_changes();
        QTRY_VERIFY(log.paints > 0);
        // The star reaches 4.4 px from its centre; a pixel more for the smoothed edge.
        const QRect around = QRect(34, 24, 15, 13).adjusted(-1, -1, 1, 1);
        QVERIFY(around.contains(log.painted.boundingRect()));
        QVERIFY(log.painted.contains(star_at.toPoint()));
        QVERIFY(log.painted.contains(QPoint(42, 30)));
    }

    // Shown, the changes go into the window's backing store and to the screen at once, with no
    // repaint; hidden, they wait for the repaint that showing the canvas brings.
    void a_shown_canvas_puts_its_changes_on_the_screen_itself() {
        PaintLog paint_events;
        amount->installEventFilter(&paint_events);
        const QPoint moved_to(42, 30);
        amount->set_polygon_points(star, display::_star_points(moved_to.x(), moved_to.y(), 2));
        amount->show_changes();
        QCOMPARE(log.paints, 1);
        QVERIFY(log.painted.contains(moved_to));
        const auto &screen = *static_cast<const QImage *>(amount->backingStore()->paintDevice());
        QCOMPARE(screen.pixelColor(moved_to * screen.devicePixelRatio()), qcolor(COLORS.gold));
        QTest::qWait(100);
        QCOMPARE(paint_events.paints, 0);

        amount->hide();
        amount->set_polygon_points(star, display::_star_points(star_at.x(), star_at.y(), 2));
        amount->show_changes();
        QCOMPARE(log.paints, 1);
        amount->show();
        QTRY_VERIFY(paint_events.paints > 0);
        QCOMPARE(log.paints, 2);
    }

    // Painting straight into the window, the canvas keeps to its own pixels: a star half off its
    // edge and a text wider than it leave the window around it as it was.
    void what_the_canvas_puts_on_the_screen_stays_inside_it() {
        QWidget window;
        window.setAutoFillBackground(true);
        window.setPalette(QPalette(Qt::red));
        window.resize(400, 140);
        AmountCanvas canvas(&window);
        canvas.setGeometry(20, 20, 354, AmountCanvas::HEIGHT);
        const TextHandle wide =
            canvas.create_text({177, 48}, "¥0.00", money_font(26), qcolor(COLORS.gold));
        const PolygonHandle edge =
            canvas.create_polygon(display::_star_points(1, 30, 2.4), qcolor(COLORS.gold));
        PaintLog canvas_log;
        canvas_log.listen_to(canvas);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(canvas_log.paints > 0);
        canvas_log.paints = 0;

        canvas.set_text(wide, "¥22,988,505,747.13", money_font(26));
        canvas.set_polygon_points(edge, display::_star_points(2, 31, 2.4));
        canvas.show_changes();
        QCOMPARE(canvas_log.paints, 1);
        const auto &screen = *static_cast<const QImage *>(window.backingStore()->paintDevice());
        const qreal ratio = screen.devicePixelRatio();
        const QRect inside(QPoint(20, 20) * ratio, canvas.size() * ratio);
        for (int y = 0; y < screen.height(); ++y) {
            for (int x = 0; x < screen.width(); ++x) {
                if (!inside.contains(x, y) && screen.pixelColor(x, y) != QColor(Qt::red)) {
                    QFAIL(qPrintable(QString("painted at %1, %2").arg(x).arg(y)));
                }
            }
        }
        QVERIFY(screen.pixelColor((QPoint(20, 20) + QPoint(3, 31)) * ratio) != QColor(Qt::red));
    }

    // During a shift the fill grows at its right end; the rest of the bar stays as it is.
    void a_growing_line_repaints_around_its_end() {
        progress->show_progress(294.0 / 328, {});
        QTRY_VERIFY(log.paints > 0);
        QCOMPARE(progress->lines()[1].line, QLineF(6, 4, 300, 4));
        QTest::qWait(50);
        log.painted = {};
        progress->show_progress(295.0 / 328, {});
        QTRY_VERIFY(!log.painted.isEmpty());
        QVERIFY(log.painted.contains(QPoint(301, 4)));
        QVERIFY(QRect(296, 0, 10, 8).contains(log.painted.boundingRect()));
    }

    void a_new_shade_repaints_the_text_alone() {
        amount->set_text_fill(text, qcolor(COLORS.gold_light));
        amount->show_changes();
        QTRY_VERIFY(log.paints > 0);
        QVERIFY(log.painted.contains(text_at.toPoint()));
        QVERIFY(!log.painted.intersects(QRect(30, 20, 20, 20)));
        QVERIFY(log.painted.boundingRect().width() < 200);
    }

    // The texts are kept painted at the device's resolution, clipped to the canvas.
    void the_kept_texts_take_a_few_hundred_kilobytes_at_most_data() {
        QTest::addColumn<QString>("text");

        QTest::newRow("36 pt, 10 characters") << "¥99,999.99";
        QTest::newRow("31 pt, 13 characters") << "¥9,999,999.99";
        QTest::newRow("26 pt, wider than the canvas") << "¥22,988,505,747.13";
    }

    void the_kept_texts_take_a_few_hundred_kilobytes_at_most() {
        QFETCH(QString, text);

        AmountCanvas canvas(nullptr);
        canvas.resize(354, AmountCanvas::HEIGHT);
        const QFont font = money_font(display::amount_font_size(text));
        for (const display::GlowOffset offset : display::GLOW_OFFSETS) {
            canvas.create_text({177.0 + offset.dx, 48.0 + offset.dy}, text, font,
                               qcolor(COLORS.gold_deep));
        }
        canvas.create_text({177, 48}, text, font, qcolor(COLORS.gold));
        // Rendering at ratio 2 paints the canvas without showing it, into 708 pixels across for
        // its 354. It has to come before text_layer_bytes is read, since the size checked is that
        // of what painting left behind.
        QImage screen(canvas.size() * 2, QImage::Format_ARGB32_Premultiplied);
        screen.setDevicePixelRatio(2);
        canvas.render(&screen);
        // One layer, the glow below the amount, of about 300 KiB at most.
        const qsizetype kilobytes = canvas.text_layer_bytes() / 1024;
        QVERIFY(kilobytes > 0);
        QVERIFY2(kilobytes <= 350, qPrintable(QString("%1 KiB").arg(kilobytes)));
    }

    void an_unchanged_item_repaints_nothing_data() {
        QTest::addColumn<Change>("change");

        QTest::newRow("same fill") << Change::SameFill;
        QTest::newRow("same star points") << Change::SamePoints;
        QTest::newRow("same star style") << Change::SameStyle;
        QTest::newRow("same text position") << Change::SamePosition;
        QTest::newRow("a hidden star moves") << Change::HiddenStarMoves;
        QTest::newRow("same line") << Change::SameLine;
        QTest::newRow("a move finer than the raster") << Change::FinerThanTheRaster;
    }

    void an_unchanged_item_repaints_nothing() {
        QFETCH(Change, change);

        const QColor gold = qcolor(COLORS.gold);
        switch (change) {
            case Change::SameFill:
                amount->set_text_fill(text, gold);
                break;
            case Change::SamePoints:
                amount->set_polygon_points(star, amount->polygons()[0].points);
                break;
            case Change::SameStyle:
                amount->set_polygon_style(star, gold, true);
                break;
            case Change::SamePosition:
                amount->move_text(text, text_at);
                break;
            case Change::HiddenStarMoves:
                amount->set_polygon_style(star, gold, false);
                amount->show_changes();
                QTRY_VERIFY(log.paints > 0);
                QTest::qWait(50);
                log.paints = 0;
                amount->set_polygon_points(star, display::_star_points(100, 50, 2));
                break;
            case Change::SameLine:
                progress->show_progress(0.5, {});
                break;
            case Change::FinerThanTheRaster:
                progress->show_progress(0.5 + 0.005 / 328, {});
                QCOMPARE(progress->lines()[1].line.x2(), 6 + 328 * (0.5 + 0.005 / 328));  // exact
                break;
        }
        amount->show_changes();
        QTest::qWait(150);
        QCOMPARE(log.paints, 0);
    }

    // The refresh brings the amount four times a second, mostly the one shown, and a frame may
    // be shown again after a resize: neither repaints anything. A new text or a new frame does.
    void the_amount_band_repaints_only_what_it_does_not_show_yet() {
        AmountBand band(QStringLiteral("¥0.00"), QStringLiteral("今天已经赚到"), nullptr);
        band.resize(354, AmountCanvas::HEIGHT);
        band.show_frame(1);
        // The band paints nothing itself: its canvas paints the items.
        AmountCanvas *canvas = band.findChild<AmountCanvas *>();
        QVERIFY(canvas);
        PaintLog band_log;
        band_log.listen_to(*canvas);
        band.show();
        QVERIFY(QTest::qWaitForWindowExposed(&band));
        QTRY_VERIFY(band_log.paints > 0);
        QTest::qWait(50);
        band_log.paints = 0;

        band.show_amount(QStringLiteral("¥0.00"));
        band.show_frame(1);
        QTest::qWait(150);
        QCOMPARE(band_log.paints, 0);

        band.show_amount(QStringLiteral("¥229.89"));
        QTRY_VERIFY(band_log.paints > 0);
        QCOMPARE(canvas->texts().back().text, "¥229.89");
        QCOMPARE(band.reading()->text(), "今天已经赚到 ¥229.89");
        QTest::qWait(50);
        band_log.paints = 0;
        band.show_frame(2);
        QTRY_VERIFY(band_log.paints > 0);
    }

    // The band hears its own double click; the window only learns that it was asked for.
    void the_amount_band_says_when_it_is_double_clicked_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("heard");
        QTest::newRow("left") << Qt::LeftButton << 1;
        QTest::newRow("right") << Qt::RightButton << 0;
    }
    void the_amount_band_says_when_it_is_double_clicked() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, heard);
        AmountBand band(QStringLiteral("¥0.00"), QStringLiteral("今天已经赚到"), nullptr);
        band.resize(354, AmountCanvas::HEIGHT);
        QSignalSpy double_clicks(&band, &AmountBand::double_clicked);
        // Where the user clicks: on the band's canvas.
        QTest::mouseDClick(band.findChild<AmountCanvas *>(), button, {}, QPoint(177, 48));
        QCOMPARE(double_clicks.count(), heard);
    }
};

QTEST_MAIN(TestCanvases)
#include "tst_canvases.moc"
