// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QtTest>

#include "platform/local_clock.h"

class TestLocalClock : public QObject {
    Q_OBJECT

  private slots:
    void local_now_reads_the_local_wall_clock();
};

void TestLocalClock::local_now_reads_the_local_wall_clock() {
    using namespace std::chrono;
    const Moment first = local_now();
    const Moment second = local_now();
    QVERIFY(first <= second);
    // Local time differs from UTC by at most 14 hours in any zone.
    const auto utc = time_point_cast<microseconds>(system_clock::now());
    // The extra minute covers the time between the two readings.
    QVERIFY(abs(first.time_since_epoch() - utc.time_since_epoch()) <= hours{14} + minutes{1});
}

QTEST_APPLESS_MAIN(TestLocalClock)
#include "tst_local_clock.moc"
