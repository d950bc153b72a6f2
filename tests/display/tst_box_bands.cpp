// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QRegion>
#include <QtTest>
#include <vector>

#include "display/box_bands.h"

using Boxes = std::vector<QRect>;
// Lets a vector of rectangles serve as a column type in Qt Test's tables, for `addColumn` and
// QFETCH below.
Q_DECLARE_METATYPE(Boxes)

class TestBoxBands : public QObject {
    Q_OBJECT

  private slots:
    void cover_data() {
        QTest::addColumn<Boxes>("boxes");
        QTest::addColumn<Boxes>("cover");

        QTest::newRow("none") << Boxes{} << Boxes{};
        QTest::newRow("one") << Boxes{{10, 10, 5, 5}} << Boxes{{10, 10, 5, 5}};
        QTest::newRow("empty boxes are left out")
            << Boxes{{10, 10, 0, 5}, {20, 20, 5, 5}} << Boxes{{20, 20, 5, 5}};
        QTest::newRow("rows apart, top first")
            << Boxes{{10, 40, 5, 5}, {30, 10, 5, 5}} << Boxes{{30, 10, 5, 5}, {10, 40, 5, 5}};
        // The first box fills rows 10 to 14 and the second starts at 15: touching from above does
        // not join bands, unlike touching side by side further down.
        QTest::newRow("rows just apart")
            << Boxes{{10, 10, 5, 5}, {30, 15, 5, 5}} << Boxes{{10, 10, 5, 5}, {30, 15, 5, 5}};
        // Rows 10 to 14 and 12 to 16 make one band from 10 to 16, so both boxes become 7 high.
        QTest::newRow("rows overlapping share a band, left first")
            << Boxes{{30, 12, 5, 5}, {10, 10, 5, 5}} << Boxes{{10, 10, 5, 7}, {30, 10, 5, 7}};
        // The third box starts at 18, below the first, yet joins because the second has stretched
        // the band to row 18.
        QTest::newRow("a band grows with each box it takes")
            << Boxes{{10, 10, 5, 5}, {20, 14, 5, 5}, {30, 18, 5, 5}}
            << Boxes{{10, 10, 5, 13}, {20, 10, 5, 13}, {30, 10, 5, 13}};
        QTest::newRow("overlapping side by side become one")
            << Boxes{{10, 10, 5, 5}, {12, 11, 5, 5}} << Boxes{{10, 10, 7, 6}};
        QTest::newRow("touching side by side become one")
            << Boxes{{10, 10, 5, 5}, {15, 10, 5, 5}} << Boxes{{10, 10, 10, 5}};
        QTest::newRow("one inside another")
            << Boxes{{10, 10, 20, 20}, {12, 12, 3, 3}} << Boxes{{10, 10, 20, 20}};
        // Frame 1 on the laid-out canvas: three stars high, three low.
        QTest::newRow("the six stars")
            << Boxes{{26, 21, 17, 18},  {58, 62, 15, 16},  {95, 16, 13, 15},
                     {250, 62, 15, 16}, {283, 17, 17, 19}, {317, 52, 13, 12}}
            << Boxes{{26, 16, 17, 23}, {95, 16, 13, 23},  {283, 16, 17, 23},
                     {58, 52, 15, 26}, {250, 52, 15, 26}, {317, 52, 13, 26}};
    }

    // The cover holds every box, and a region takes its rectangles as they are: each one piece.
    void cover() {
        QFETCH(Boxes, boxes);
        QFETCH(Boxes, cover);

        // The comparison includes order: bands from the top down, and boxes from the left within a
        // band.
        const std::vector<QRect> made = display::banded_cover(boxes);
        QCOMPARE(made, cover);
        QRegion region;
        // QRegion::setRects does not sort or merge, and needs rectangles that are already sorted,
        // disjoint and of equal height within a band.
        region.setRects(made.data(), static_cast<int>(made.size()));
        QRegion united;
        for (const QRect &rect : made) {
            united += rect;
        }
        // The union built piece by piece is Qt's own reckoning of the area. Nothing left over in
        // either direction means that both regions cover the same pixels.
        QVERIFY((united - region).isEmpty() && (region - united).isEmpty());
        QCOMPARE(region.rectCount(), static_cast<int>(made.size()));
        for (const QRect &box : boxes) {
            // Taking the cover away from an input box must leave nothing. An empty box passes by
            // itself, as its region is empty.
            QVERIFY((QRegion(box) - region).isEmpty());
        }
    }
};

// Rectangles and regions need no window system, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestBoxBands)
#include "tst_box_bands.moc"
