// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QTest>

#include "platform/rounded_corners.h"

namespace {

// What the fake Windows functions were asked, in order, and what they answer.
struct FakeSystem {
    // One entry per call, the function's name followed by the arguments worth checking, so that
    // one list comparison proves both the order and the absence of extra calls.
    QStringList calls;
    QList<QList<qint64>> region_arguments;
    CornerRect window_rect{100, 50, 490, 302};  // 390 × 252
    // As in Windows, nonzero means the region was accepted and 0 that it was refused.
    int set_window_rgn_result = 1;
    std::int32_t corner_preference = 0;
};
// Global because the fakes have the plain signatures of the Windows functions, with no parameter
// that could carry a state object.
FakeSystem fake;

// Makes a recognisable handle from a small number. The fakes only print or count with it and never
// dereference it.
void *handle(std::intptr_t value) {
    return reinterpret_cast<void *>(value);
}
QString name(void *window) {
    return QString::number(reinterpret_cast<std::intptr_t>(window));
}

// Window 3 is a child of 2, which is a child of the top-level window 1.
void *get_parent(void *window) {
    fake.calls << "GetParent " + name(window);
    const auto id = reinterpret_cast<std::intptr_t>(window);
    // Handle 3 leads to 2, 2 to 1, and 1 to null, which ends a climb. The call that gets null is
    // logged too.
    return id > 1 ? handle(id - 1) : nullptr;
}
int get_window_rect(void *window, CornerRect *rect) {
    fake.calls << "GetWindowRect " + name(window);
    *rect = fake.window_rect;
    return 1;
}
void *create_round_rect_rgn(int left, int top, int right, int bottom, int width, int height) {
    fake.calls << "CreateRoundRectRgn";
    fake.region_arguments << QList<qint64>{left, top, right, bottom, width, height};
    // A number apart from the window handles 1 to 3, so that the log shows a region was passed on
    // or deleted, not a window.
    return handle(77);
}
int set_window_rgn(void *window, void *region, int redraw) {
    fake.calls << QString("SetWindowRgn %1 %2 %3").arg(name(window), name(region)).arg(redraw);
    return fake.set_window_rgn_result;
}
int delete_object(void *object) {
    fake.calls << "DeleteObject " + name(object);
    return 1;
}
long dwm_set_window_attribute(void *window, unsigned long attribute, const void *value,
                              unsigned long size) {
    fake.calls
        << QString("DwmSetWindowAttribute %1 %2 %3").arg(name(window)).arg(attribute).arg(size);
    // Reads 32 bits through the caller's pointer during the call, which fits the size of 4 that
    // the tests expect in the log.
    fake.corner_preference = *static_cast<const std::int32_t *>(value);
    return 0;
}

// Returned by value, so a test can null out single functions without touching the next test's set.
CornerFunctions all_functions() {
    CornerFunctions functions;
    functions.GetParent = get_parent;
    functions.GetWindowRect = get_window_rect;
    functions.CreateRoundRectRgn = create_round_rect_rgn;
    functions.SetWindowRgn = set_window_rgn;
    functions.DeleteObject = delete_object;
    functions.DwmSetWindowAttribute = dwm_set_window_attribute;
    return functions;
}

}  // namespace

class TestRoundedCorners : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this before each data row as well, so calls and regions never add up across
    // rows.
    void init() { fake = FakeSystem{}; }

    // The window as Windows measures it, in device pixels: 390 × 252 or 390 × 424 Qt pixels at
    // each scale factor; the corners grow with the factor.
    void rounds_the_top_level_window_at_its_measured_size_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // Left, top, right, bottom, then the corner ellipse's width and height. Right and bottom
        // are one more than the window's size, because the region leaves out its last column and
        // row. The ellipse is 26 times the scale, rounded: 1.25 gives 32.5, so 33.
        QTest::addColumn<QList<qint64>>("region");
        QTest::newRow("main page") << 1.0 << 390 << 252 << QList<qint64>{0, 0, 391, 253, 26, 26};
        QTest::newRow("settings page")
            << 1.0 << 390 << 424 << QList<qint64>{0, 0, 391, 425, 26, 26};
        QTest::newRow("main page at 125 %")
            << 1.25 << 488 << 315 << QList<qint64>{0, 0, 489, 316, 33, 33};
        QTest::newRow("settings page at 150 %")
            << 1.5 << 585 << 636 << QList<qint64>{0, 0, 586, 637, 39, 39};
        QTest::newRow("main page at 150 %")
            << 1.5 << 585 << 378 << QList<qint64>{0, 0, 586, 379, 39, 39};
        QTest::newRow("settings page at 175 %")
            << 1.75 << 683 << 742 << QList<qint64>{0, 0, 684, 743, 46, 46};
        QTest::newRow("main page at 200 %")
            << 2.0 << 780 << 504 << QList<qint64>{0, 0, 781, 505, 52, 52};
    }
    void rounds_the_top_level_window_at_its_measured_size() {
        QFETCH(double, scale);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QList<qint64>, region);
        // A negative left edge, as on a monitor left of the main one: the region must still start
        // at 0, 0, since it is relative to the window and not to the screen.
        fake.window_rect = {-1200, 300, -1200 + width, 300 + height};
        round_window_corners(handle(3), scale, all_functions());
        // No DeleteObject here: once SetWindowRgn succeeds, the system owns the region.
        QCOMPARE(fake.calls, QStringList({"GetParent 3", "GetParent 2", "GetParent 1",
                                          "GetWindowRect 1", "CreateRoundRectRgn",
                                          "SetWindowRgn 1 77 1", "DwmSetWindowAttribute 1 33 4"}));
        QCOMPARE(fake.region_arguments, {region});
        QCOMPARE(fake.corner_preference, 2);
    }

    void a_refused_region_is_deleted_and_the_corners_still_asked_for() {
        fake.set_window_rgn_result = 0;
        round_window_corners(handle(1), 1.0, all_functions());
        // Skips GetParent, GetWindowRect and CreateRoundRectRgn. After a refusal the region still
        // belongs to the caller, who must delete it or leak it.
        QCOMPARE(fake.calls.mid(3), QStringList({"SetWindowRgn 1 77 1", "DeleteObject 77",
                                                 "DwmSetWindowAttribute 1 33 4"}));
    }

    void a_missing_function_stops_the_work_and_keeps_what_was_done_data() {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("last_call");
        QTest::newRow("no user32") << "user32"
                                   << "";
        QTest::newRow("no gdi32") << "gdi32"
                                  << "GetWindowRect 1";
        QTest::newRow("no dwmapi") << "dwmapi"
                                   << "SetWindowRgn 1 77 1";
    }
    void a_missing_function_stops_the_work_and_keeps_what_was_done() {
        QFETCH(QString, missing);
        QFETCH(QString, last_call);
        CornerFunctions functions = all_functions();
        // Functions go missing by whole library, as when one fails to load.
        if (missing == "user32") {
            functions.GetParent = nullptr;
            functions.GetWindowRect = nullptr;
            functions.SetWindowRgn = nullptr;
        } else if (missing == "gdi32") {
            functions.CreateRoundRectRgn = nullptr;
            functions.DeleteObject = nullptr;
        } else {
            functions.DwmSetWindowAttribute = nullptr;
        }
        round_window_corners(handle(1), 1.0, functions);
        // An empty log stands for no call at all; last() must not be called on an empty list.
        QCOMPARE(fake.calls.isEmpty() ? QString() : fake.calls.last(), last_call);
    }

    void elsewhere_than_windows_nothing_is_loaded() {
#ifdef _WIN32
        QSKIP("Windows has the corner functions; tst_rounded_corners_windows loads them");
#else
        QVERIFY(!load_corner_functions());
#endif
    }
};

QTEST_APPLESS_MAIN(TestRoundedCorners)
#include "tst_rounded_corners.moc"
