// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

#include "display/progress_canvas.h"
#include "style/style.h"
#include "widget_parts.h"
#include "widget_test_main.h"
#include "window/border_frame.h"
#include "window/coinhaven.h"
#include "window/rest_day_toggle.h"
#include "window/settings_field.h"

// The widget at the scale factor CTest runs this suite at (QT_SCALE_FACTOR: 1, 1.25, 1.5, 1.75
// and 2), in device pixels: every 1-px line of its frames is round(factor) whole device pixels
// on every side, with no pixel partly covered, and both pages are as wide.
namespace {

// Antialiasing may round a level differently on the two sides of a symmetric shape.
constexpr int TOLERANCE = 2;

// The colours met along a row or column of pixels, each with how many pixels in a row have it:
// "#344437x2 #0d1510x3".
QString runs(const QImage &image, QPoint from, QPoint step, int count) {
    QStringList found;
    QRgb last = 0;
    int length = 0;
    const auto close_run = [&] {
        if (length > 0) {
            found << QString("#%1x%2").arg(last, 6, 16, QChar('0')).arg(length);
        }
    };
    for (int i = 0; i < count; ++i) {
        const QRgb colour = image.pixel(from + step * i) & RGB_MASK;
        if (length > 0 && colour != last) {
            close_run();
            length = 0;
        }
        last = colour;
        ++length;
    }
    close_run();
    return found.join(' ');
}

QString runs_of(std::initializer_list<std::pair<QRgb, int>> expected) {
    QStringList text;
    for (const auto &[colour, length] : expected) {
        text << QString("#%1x%2").arg(colour, 6, 16, QChar('0')).arg(length);
    }
    return text.join(' ');
}

QRgb rgb(std::string_view hex) {
    return qcolor(hex).rgb() & RGB_MASK;
}

bool alike(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= TOLERANCE &&
           std::abs(qGreen(a) - qGreen(b)) <= TOLERANCE &&
           std::abs(qBlue(a) - qBlue(b)) <= TOLERANCE;
}

// The device pixel nearest to a coordinate of the window.
int device(double coordinate, double ratio) {
    return static_cast<int>(std::lround(coordinate * ratio));
}

}  // namespace

class TestCrispScaling : public QObject {
    Q_OBJECT

    QTemporaryDir settings_root;
    std::unique_ptr<Coinhaven> widget;
    double ratio = 1;
    int line = 1;  // the width of a frame line in device pixels

    void open(Moment at, bool settings_page) {
        widget = std::make_unique<Coinhaven>(SettingsLocations::under(settings_root.path()),
                                             [at] { return at; });
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        if (settings_page) {
            part<QAbstractButton>(widget.get(), "page_button")->click();
        }
        QCoreApplication::processEvents();
        ratio = widget->devicePixelRatioF();
        line = qMax(1, qRound(ratio));
    }

    // Across each side of `frame`, at its middle, from `outside` two pixels beyond its edge: two
    // pixels of `outside`, the line, then `inside`.
    void check_frame(const QImage &image, const QWidget *frame, QRgb outside, QRgb line_colour,
                     QRgb inside) {
        const QRect place(frame->mapTo(widget.get(), QPoint(0, 0)), frame->size());
        const int left = device(place.left(), ratio);
        const int top = device(place.top(), ratio);
        const int right = device(place.left() + place.width(), ratio) - 1;
        const int bottom = device(place.top() + place.height(), ratio) - 1;
        const int middle_x = device(place.center().x(), ratio);
        const int middle_y = device(place.center().y(), ratio);
        const int count = 2 + line + 3;
        const QString expected = runs_of({{outside, 2}, {line_colour, line}, {inside, 3}});
        QCOMPARE(runs(image, {left - 2, middle_y}, {1, 0}, count), expected);
        QCOMPARE(runs(image, {right + 2, middle_y}, {-1, 0}, count), expected);
        QCOMPARE(runs(image, {middle_x, top - 2}, {0, 1}, count), expected);
        QCOMPARE(runs(image, {middle_x, bottom + 2}, {0, -1}, count), expected);
    }

  private slots:
    void the_border_is_as_wide_on_every_side_and_both_pages_as_wide_data() {
        QTest::addColumn<bool>("settings_page");
        QTest::newRow("main page") << false;
        QTest::newRow("settings page") << true;
    }
    void the_border_is_as_wide_on_every_side_and_both_pages_as_wide() {
        QFETCH(bool, settings_page);
        open(make_moment(2026, 12, 14, 13, 30), settings_page);
        const QImage image = widget->grab().toImage();
        QCOMPARE(image.width(), device(390, ratio));
        QCOMPARE(image.height(), device(settings_page ? 424 : 252, ratio));

        const QRgb border = rgb(COLORS.border);
        const QRgb window = rgb(COLORS.window);
        const QString expected = runs_of({{border, line}, {window, 3}});
        const int w = image.width();
        const int h = image.height();
        for (const double along : {0.25, 0.5, 0.75}) {
            const int x = static_cast<int>(w * along);
            const int y = static_cast<int>(h * along);
            QCOMPARE(runs(image, {0, y}, {1, 0}, line + 3), expected);
            QCOMPARE(runs(image, {w - 1, y}, {-1, 0}, line + 3), expected);
            QCOMPARE(runs(image, {x, 0}, {0, 1}, line + 3), expected);
            QCOMPARE(runs(image, {x, h - 1}, {0, -1}, line + 3), expected);
        }
        // X11 window managers size a window in steps of the size increment above its base
        // size; Qt asks for steps of round(factor) device pixels, so only a base of the size
        // itself keeps every width.
        QCOMPARE(widget->baseSize(), widget->size());
    }

    void the_lines_of_the_fields_the_days_and_the_panel_lie_on_whole_device_pixels() {
        open(make_moment(2026, 12, 14, 13, 30), true);
        auto *focused = part(widget.get(), "fields")->findChildren<SettingsField *>().first();
        QApplication::setActiveWindow(widget.get());
        focused->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return focused->hasFocus(); }));
        const QImage image = widget->grab().toImage();

        const QRgb window = rgb(COLORS.window);
        const auto fields = part(widget.get(), "fields")->findChildren<SettingsField *>();
        QCOMPARE(fields.size(), 4);
        for (const SettingsField *field : fields) {
            check_frame(image, field, window, rgb(field == focused ? COLORS.gold : COLORS.border),
                        rgb(COLORS.input));
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        // The rest days, none of them lit.
        const auto days = part(widget.get(), "rest_days_row")->findChildren<RestDayToggle *>();
        QCOMPARE(days.size(), 7);
        for (const RestDayToggle *day : days) {
            check_frame(image, day, window, rgb(COLORS.border), rgb(COLORS.input));
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        const auto panels = part(widget.get(), "settings_page")->findChildren<BorderFrame *>();
        QCOMPARE(panels.size(), 1);
        check_frame(image, panels.first(), window, rgb(COLORS.border), rgb(COLORS.surface));
    }

    // Before the shift only the track shows: its two round ends mirror each other, and its
    // upper half mirrors its lower half, only if both ends and its middle line lie on whole
    // device pixels.
    void the_bar_ends_lie_on_whole_device_pixels() {
        open(make_moment(2026, 12, 14, 8, 0), false);
        const auto *canvas = part<ProgressCanvas>(widget.get(), "progress_canvas");
        const display::PixelGrid grid = canvas->pixel_grid();
        QCOMPARE(canvas->lines().size(), std::size_t{2});
        QVERIFY(!canvas->lines()[1].visible);
        const QLineF track = canvas->lines()[0].line;
        const double start = grid.left + track.x1() * ratio;
        const double end = grid.left + track.x2() * ratio;
        const double middle = grid.top + track.y1() * ratio;
        for (const double coordinate : {start, end, middle}) {
            QCOMPARE(coordinate, std::round(coordinate));
        }

        const QImage image = widget->grab().toImage();
        const int a = static_cast<int>(start);
        const int b = static_cast<int>(end);
        const int c = static_cast<int>(middle);
        const int reach = static_cast<int>(std::ceil(canvas->lines()[0].width * ratio / 2)) + 1;
        for (int row = c - reach; row < c + reach; ++row) {
            for (int x = a - reach - 1; x <= a + reach; ++x) {
                const int mirror = a + b - 1 - x;
                QVERIFY2(
                    alike(image.pixel(x, row), image.pixel(mirror, row)),
                    qPrintable(QString("columns %1 and %2, row %3").arg(x).arg(mirror).arg(row)));
            }
        }
        for (int k = 0; k < reach; ++k) {
            for (const int x : {a, (a + b) / 2, b}) {
                const QRgb above = image.pixel(x, c - 1 - k);
                const QRgb below = image.pixel(x, c + k);
                QVERIFY2(
                    alike(above, below),
                    qPrintable(
                        QString("rows %1 and %2, column %3").arg(c - 1 - k).arg(c + k).arg(x)));
            }
        }
    }
};

DAYGILD_WIDGET_TEST_MAIN(TestCrispScaling)
#include "tst_crisp_scaling.moc"
