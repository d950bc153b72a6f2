// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QAbstractButton>
#include <QBackingStore>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "display/amount_canvas.h"
#include "settings/config_writer.h"
#include "widget_parts.h"
#include "widget_test_main.h"
#include "window/coinhaven.h"
#include "window/text_variable.h"
#include "window/title_button.h"

// The amount canvas of the real widget, frame by frame, against pictures taken from a build that
// drew every item straight onto the canvas. Whatever the canvas keeps between frames, the
// pixels must stay those of the item model: the same shades, stars, sizes and stacking. The
// pictures are the canvas's band of the window, on both pages, at the device pixel ratio the
// test runs at (QT_SCALE_FACTOR, set by CTest: 1 and 2).
//
// DAYGILD_WRITE_REFERENCES=1 first writes the repainted pictures into the source tree as the
// references.
namespace {

// Antialiasing may round a level differently when the same drawing is composed in another order.
constexpr int TOLERANCE = 2;

// The frames run through the event loop as in daily use; what the test does when a frame is on
// screen.
enum class Action { Capture, SetSalary, TogglePage };

struct Step {
    std::int64_t frame;
    Action action;
    const char *salary = nullptr;
};

// The canvas's band of the window twice: as the frames left it on screen, each painting only
// what changed, and painted again as a whole.
struct Picture {
    QString name;
    QImage on_screen;
    QImage repainted;
};

// The canvas's place in the window, also while the main page is hidden.
QRect band_of(const Coinhaven &widget) {
    return QRect(part<AmountCanvas>(&widget, "amount_canvas")->mapTo(&widget, QPoint(0, 0)),
                 part<AmountCanvas>(&widget, "amount_canvas")->size());
}

// The band in the window's backing store, which the frames so far have painted piece by piece.
// Offscreen, the backing store is an image.
QImage on_screen(const Coinhaven &widget) {
    // The frame's repaint is a posted request; carry it out without running another frame.
    QCoreApplication::sendPostedEvents();
    const auto &window = *static_cast<const QImage *>(widget.backingStore()->paintDevice());
    const qreal ratio = window.devicePixelRatio();
    const QRect band = band_of(widget);
    return window.copy(QRect(band.topLeft() * ratio, band.size() * ratio));
}

// One pass of the event loop runs at most one frame: the next is armed at the end of a frame and
// is not due in the same pass. So this stops exactly at `frame`.
bool run_to(const Coinhaven &widget, std::int64_t frame) {
    const QDeadlineTimer deadline(std::chrono::seconds(60));
    while (widget.animation_tick() < frame && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return widget.animation_tick() == frame;
}

QString dpr_suffix() {
    const qreal ratio = qApp->devicePixelRatio();
    return ratio == 1 ? QString() : QString("@%1x").arg(ratio);
}

// The largest difference in any channel, or -1 if the sizes differ.
int largest_difference(const QImage &a, const QImage &b) {
    if (a.size() != b.size()) {
        return -1;
    }
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto *l = reinterpret_cast<const QRgb *>(left.constScanLine(y));
        const auto *r = reinterpret_cast<const QRgb *>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            largest = std::max(
                {largest, std::abs(qRed(l[x]) - qRed(r[x])), std::abs(qGreen(l[x]) - qGreen(r[x])),
                 std::abs(qBlue(l[x]) - qBlue(r[x])), std::abs(qAlpha(l[x]) - qAlpha(r[x]))});
        }
    }
    return largest;
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<Step>)

class TestFramePixels : public QObject {
    Q_OBJECT

    const QDir references{REFERENCE_DIR};
    const bool writing = qEnvironmentVariableIntValue("DAYGILD_WRITE_REFERENCES") == 1;

    // Runs the widget from its first frame through `steps`, with `salary` in its settings file
    // from the start, and adds the pictures taken to `pictures`, named after `scenario`.
    void run(const QString &scenario, const std::string &salary, const std::vector<Step> &steps,
             std::vector<Picture> &pictures) {
        const QTemporaryDir settings_root;
        const SettingsLocations locations = SettingsLocations::under(settings_root.path());
        QVERIFY(make_settings_folders(locations));
        QVERIFY(save_settings_file(locations, {.monthly_salary = salary,
                                               .workdays = "21.75",
                                               .start_time = "09:00",
                                               .end_time = "18:00",
                                               .x = 40,
                                               .y = 40,
                                               .topmost = true}));
        const Moment mid_shift = make_moment(2026, 12, 14, 13, 30);
        const auto widget =
            std::make_unique<Coinhaven>(locations, [mid_shift] { return mid_shift; });
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        QCOMPARE(widget->backingStore()->paintDevice()->devType(), QInternal::Image);
        bool settings_page = false;
        for (const Step &step : steps) {
            QVERIFY2(run_to(*widget, step.frame),
                     qPrintable(QString("no frame %1").arg(step.frame)));
            switch (step.action) {
                case Action::Capture:
                    pictures.push_back({QString("%1-frame%2%3%4")
                                            .arg(scenario)
                                            .arg(step.frame)
                                            .arg(settings_page ? "-settings" : "")
                                            .arg(dpr_suffix()),
                                        on_screen(*widget),
                                        widget->grab(band_of(*widget)).toImage()});
                    break;
                case Action::SetSalary:
                    part<TextVariable>(widget.get(), "salary_var")
                        ->set(QString::fromUtf8(step.salary));
                    break;
                case Action::TogglePage:
                    part<QAbstractButton>(widget.get(), "page_button")->click();
                    settings_page = !settings_page;
                    break;
            }
        }
    }

  private slots:
    void frames_look_as_the_items_say_data() {
        QTest::addColumn<QString>("salary");
        QTest::addColumn<std::vector<Step>>("steps");

        // 13:30 in a 09:00-18:00 shift: half a day's pay. The shade of the amount is gold in
        // frames 1-4 and 24-32, the light gold in 5-23, the deep gold in 33-52; sparkle 6 is
        // out in 5-14, sparkle 2 in 18-27, sparkle 4 in 22-31.
        QTest::newRow("36pt") << QString("10000")
                              << std::vector<Step>{
                                     {2, Action::Capture},     {12, Action::Capture},
                                     {14, Action::TogglePage}, {18, Action::Capture},
                                     {22, Action::TogglePage}, {26, Action::Capture},
                                     {36, Action::Capture},
                                 };
        // A new text while the animation runs: the refresh brings it within four frames.
        QTest::newRow("36pt-to-31pt") << QString("10000")
                                      << std::vector<Step>{
                                             {6, Action::SetSalary, "5000000"},
                                             {20, Action::Capture},
                                             {28, Action::Capture},
                                             {34, Action::Capture},
                                         };
        QTest::newRow("26pt") << QString("500000000")
                              << std::vector<Step>{{2, Action::Capture}, {12, Action::Capture}};
        QTest::newRow("26pt-wider-than-the-canvas")
            << QString("1000000000000")
            << std::vector<Step>{{12, Action::Capture}, {36, Action::Capture}};
        QTest::newRow("dashes") << QString("abc")
                                << std::vector<Step>{{2, Action::Capture}, {36, Action::Capture}};
    }

    void frames_look_as_the_items_say() {
        QFETCH(QString, salary);
        QFETCH(std::vector<Step>, steps);

        std::vector<Picture> pictures;
        run(QTest::currentDataTag(), salary.toStdString(), steps, pictures);
        if (QTest::currentTestFailed()) {
            return;
        }
        QStringList differing;
        for (const Picture &picture : pictures) {
            const QString file = references.filePath(picture.name + ".png");
            if (writing) {
                QVERIFY(picture.repainted.save(file, "PNG", 0));
            }
            const QImage expected(file);
            QVERIFY2(!expected.isNull(), qPrintable("no reference picture " + file));
            for (const auto &[how, image] : {std::pair{"on-screen", picture.on_screen},
                                             std::pair{"repainted", picture.repainted}}) {
                const int difference = largest_difference(image, expected);
                if (difference >= 0 && difference <= TOLERANCE) {
                    continue;
                }
                const QString actual = QDir(QCoreApplication::applicationDirPath())
                                           .filePath(QString("%1-%2.png").arg(picture.name, how));
                image.save(actual);
                differing << QString("%1 %2 (%3, saved as %4)")
                                 .arg(picture.name, how,
                                      difference < 0 ? QString("other size")
                                                     : QString("%1 levels").arg(difference),
                                      actual);
            }
        }
        QVERIFY2(differing.isEmpty(), qPrintable("differs: " + differing.join(", ")));
    }
};

DAYGILD_WIDGET_TEST_MAIN(TestFramePixels)
#include "tst_frame_pixels.moc"
