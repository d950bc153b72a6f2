// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The real program on native Wayland (only WAYLAND_DISPLAY, no DISPLAY), in weston's headless
// compositor: ended by a signal once its window is shown, it saves the place and the on-top
// state that the file held, which the next start on X11 or XWayland opens with.
#include <sys/stat.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "test_files.h"
#include "weston_session_posix.h"
#include "x_session.h"

namespace {

// A settings file of the real layout: 146 bytes when not on top.
QByteArray settings_text(bool topmost) {
    return QByteArray(
               "{\n  \"monthly_salary\": \"10000\",\n  \"workdays\": \"21.75\",\n"
               "  \"start_time\": \"09:00\",\n  \"end_time\": \"18:00\",\n"
               "  \"x\": 200,\n  \"y\": 300,\n  \"topmost\": ") +
           (topmost ? "true" : "false") + "\n}";
}

// libwayland's own trace (WAYLAND_DEBUG) of the program's requests: it has taken the
// compositor's first configuration of its window and then handed over a first picture.
bool window_shown(const QByteArray &trace) {
    const qsizetype configured = trace.indexOf(".ack_configure(");
    return configured >= 0 && trace.indexOf(".attach(wl_buffer", configured) >= 0;
}

// The file's inode: a save renames a new file over the old one, whatever it writes.
ino_t inode(const QString &path) {
    struct stat status {};
    return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

}  // namespace

class TestWaylandSession : public QObject {
    Q_OBJECT

  private slots:
    void a_signal_after_the_window_is_shown_keeps_the_place_data() {
        QTest::addColumn<bool>("topmost");
        QTest::newRow("not on top") << false;
        QTest::newRow("on top") << true;
    }
    void a_signal_after_the_window_is_shown_keeps_the_place() {
        QFETCH(bool, topmost);
        WestonSession weston;
        if (!weston.start()) {
            QSKIP(qPrintable("no Wayland compositor: " + weston.problem()));
        }
        const QTemporaryDir appdata;
        QVERIFY(appdata.isValid());
        const QString file = appdata.filePath("Goldmere/settings.json");
        write_file(file, settings_text(topmost));
        QCOMPARE(settings_text(false).size(), 146);
        const ino_t written_by_hand = inode(file);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(name);
        }
        environment.insert("XDG_RUNTIME_DIR", weston.runtime_folder());
        environment.insert("WAYLAND_DISPLAY", WestonSession::socket());
        environment.insert("WAYLAND_DEBUG", "client");
        environment.insert("APPDATA", appdata.path());
        Child widget(DAYGILD_EXE, {}, environment);
        QVERIFY2(
            wait_until([&] { return window_shown(widget.standard_error()) || !widget.running(); },
                       START_WAIT_MS) &&
                widget.running(),
            qPrintable(widget.said() + weston.said()));

        widget.process().terminate();
        QVERIFY2(widget.process().waitForFinished(WAIT_MS), qPrintable(widget.said()));
        QCOMPARE(widget.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(widget.process().exitCode(), 0);
        QVERIFY2(inode(file) != written_by_hand, "the program did not save at its end");
        QCOMPARE(read_file(file), settings_text(topmost));
    }
};

QTEST_GUILESS_MAIN(TestWaylandSession)
#include "tst_wayland_session.moc"
