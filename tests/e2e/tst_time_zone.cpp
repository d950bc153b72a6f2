// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The real program while the system's time zone changes under it, as on a laptop that travels
// or a desktop that sets its zone itself: in a private mount namespace, one zone file and then
// another is bound over /etc/localtime while the widget runs.
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <memory>

#include "test_files.h"
#include "x_session.h"

namespace {

const QString ZONE_FILES = QStringLiteral("/usr/share/zoneinfo/");
// Eight hours apart in winter, seven in summer: far enough for a shift to lie between them.
const char *const ZONES[] = {"Asia/Shanghai", "Europe/London"};

// The progress bar, in window coordinates, and the gold of its fill; the track beneath is a
// darker gold that never matches.
const QRect PROGRESS_BAR(25, 180, 340, 12);
const QRgb FILL_GOLD = qRgb(0xF4, 0xC4, 0x5E);

int minute_of_day(const char *zone) {
    const QTime time = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(zone)).time();
    return time.hour() * 60 + time.minute();
}

QString clock_text(int minute) {
    return QStringLiteral("%1:%2")
        .arg(minute / 60, 2, 10, QLatin1Char('0'))
        .arg(minute % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

class TestTimeZone : public QObject {
    Q_OBJECT

    XSession x11;
    QTemporaryDir appdata;
    std::unique_ptr<Child> widget;

    QString said() { return x11.said() + (widget ? widget->said() : QString()); }

    bool bar_filled(const QString &window) {
        const QImage shot = x11.window_shot(window);
        for (int y = PROGRESS_BAR.top(); y <= PROGRESS_BAR.bottom(); ++y) {
            for (int x = PROGRESS_BAR.left(); x <= PROGRESS_BAR.right(); ++x) {
                if (shot.valid(x, y) && shot.pixel(x, y) == FILL_GOLD) {
                    return true;
                }
            }
        }
        return false;
    }

  private slots:
    void initTestCase() {
        if (geteuid() != 0) {
            QSKIP("a private mount namespace needs root; the zone change is not shown here");
        }
        if (QProcess::execute("unshare", {"-m", "true"}) != 0) {
            QSKIP("unshare -m is not allowed here (a container without CAP_SYS_ADMIN?)");
        }
        for (const char *zone : ZONES) {
            if (!QFile::exists(ZONE_FILES + zone)) {
                QSKIP("the zone files are missing (Debian: tzdata)");
            }
        }
        QVERIFY2(x11.start(), qPrintable(x11.said()));
    }
    void cleanup() { widget.reset(); }

    void a_change_of_the_system_zone_shows_at_the_next_refresh() {
        // The zone whose clock reads earlier now starts the widget before a day shift that ends
        // an hour before the other zone's clock: nothing earned first, the whole day after.
        const bool shanghai_earlier = minute_of_day(ZONES[0]) < minute_of_day(ZONES[1]);
        const char *before_zone = ZONES[shanghai_earlier ? 0 : 1];
        const char *after_zone = ZONES[shanghai_earlier ? 1 : 0];
        const int start = minute_of_day(before_zone) + 60;
        const int end = minute_of_day(after_zone) - 60;
        QVERIFY2(end - start >= 60, qPrintable(clock_text(start) + '-' + clock_text(end)));
        write_file(appdata.filePath("Goldmere/settings.json"),
                   QStringLiteral("{\"start_time\": \"%1\", \"end_time\": \"%2\"}")
                       .arg(clock_text(start), clock_text(end))
                       .toUtf8());

        QProcessEnvironment environment = x11.environment();
        environment.insert("APPDATA", appdata.path());
        environment.remove("TZ");
        widget =
            std::make_unique<Child>("unshare",
                                    QStringList{"-m", "--propagation", "private", "sh", "-c",
                                                "mount --bind \"$0\" /etc/localtime && exec \"$1\"",
                                                ZONE_FILES + before_zone, DAYGILD_EXE},
                                    environment);
        const QString pid = QString::number(widget->process().processId());
        QString window;
        QVERIFY2(wait_until(
                     [&] {
                         window = x11.run("xdotool", {"search", "--onlyvisible", "--pid", pid,
                                                      "--name", "^Daygild$"})
                                      .section('\n', 0, 0);
                         return !window.isEmpty();
                     },
                     START_WAIT_MS),
                 qPrintable(said()));
        QVERIFY2(!x11.window_shot(window).isNull(), "ImageMagick's import took no picture");
        QVERIFY2(!bar_filled(window), qPrintable(said()));

        QElapsedTimer since_change;
        since_change.start();
        QCOMPARE(QProcess::execute("nsenter", {"-t", pid, "-m", "mount", "--bind",
                                               ZONE_FILES + after_zone, "/etc/localtime"}),
                 0);
        QVERIFY2(wait_until([&] { return bar_filled(window); }), qPrintable(said()));
        qInfo("the new zone showed after %lld ms", since_change.elapsed());
    }
};

QTEST_GUILESS_MAIN(TestTimeZone)
#include "tst_time_zone.moc"
