// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QtTest>

#include "engine/refresh.h"

// One refresh runs four times a second; this measures its whole cost with the default settings.
class BenchRefresh : public QObject {
    Q_OBJECT

  private slots:
    void compute_refresh_with_defaults();
};

void BenchRefresh::compute_refresh_with_defaults() {
    const FieldTexts defaults{"10000", "21.75", "09:00", "18:00"};
    const Moment mid_shift = make_moment(2024, 5, 14, 13, 30, 12, 345'678);
    RefreshView view;
    QBENCHMARK {
        view = compute_refresh(defaults, mid_shift);
    }
    QCOMPARE(QString::fromStdString(view.status_text), "正在进账 · 50.0%");
}

QTEST_GUILESS_MAIN(BenchRefresh)
#include "bench_refresh.moc"
