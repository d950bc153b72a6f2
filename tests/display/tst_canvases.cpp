#include <QPaintEvent>
#include <QTest>

#include "display/amount_canvas.h"
#include "display/amount_rules.h"
#include "display/progress_canvas.h"
#include "display/sparkle_rules.h"
#include "style/style.h"

// The canvases repaint only what an item change touches: the widget animates all day.
namespace {

class PaintLog : public QObject {
  public:
    QRegion painted;
    int paints = 0;

  protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent *>(event)->region();
            ++paints;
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
    TextHandle text;
    PolygonHandle star;
    LineHandle line;
    PaintLog log;

    // A star far left, a text far right: each change touches one of them only.
    const QPointF star_at{40, 30};
    const QPointF text_at{260, 48};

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
        progress = std::make_unique<ProgressCanvas>(nullptr);
        progress->resize(340, ProgressCanvas::HEIGHT);
        line = progress->create_line(QLineF(6, 4, 334, 4), qcolor(COLORS.gold_deep), 5);
        amount->installEventFilter(&log);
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
        QTRY_VERIFY(log.paints > 0);
        // The star reaches 4.4 px from its centre; a pixel more for the smoothed edge.
        const QRect around = QRect(34, 24, 15, 13).adjusted(-1, -1, 1, 1);
        QVERIFY(around.contains(log.painted.boundingRect()));
        QVERIFY(log.painted.contains(star_at.toPoint()));
        QVERIFY(log.painted.contains(QPoint(42, 30)));
    }

    // During a shift the fill grows at its right end; the rest of the bar stays as it is.
    void a_growing_line_repaints_around_its_end() {
        progress->move_line(line, QLineF(6, 4, 300, 4));
        QTRY_VERIFY(log.paints > 0);
        QTest::qWait(50);
        log.painted = {};
        progress->move_line(line, QLineF(6, 4, 301, 4));
        QTRY_VERIFY(!log.painted.isEmpty());
        QVERIFY(log.painted.contains(QPoint(301, 4)));
        QVERIFY(QRect(296, 0, 10, 8).contains(log.painted.boundingRect()));
    }

    void a_new_shade_repaints_the_text_alone() {
        amount->set_text_fill(text, qcolor(COLORS.gold_light));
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
                QTRY_VERIFY(log.paints > 0);
                QTest::qWait(50);
                log.paints = 0;
                amount->set_polygon_points(star, display::_star_points(100, 50, 2));
                break;
            case Change::SameLine:
                progress->move_line(line, QLineF(6, 4, 334, 4));
                break;
            case Change::FinerThanTheRaster:
                progress->move_line(line, QLineF(6, 4, 334.005, 4));
                QCOMPARE(progress->lines()[0].line.x2(), 334.005);  // the model is exact
                break;
        }
        QTest::qWait(150);
        QCOMPARE(log.paints, 0);
    }
};

QTEST_MAIN(TestCanvases)
#include "tst_canvases.moc"
