// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// What the window system tells a window that cannot be seen, handed to the watcher as the system
// hands it over: X11's VisibilityNotify on Linux, the session and power messages on Windows.
// Which states a real X server reports, under a window manager and without one, the end-to-end
// suite shows with the real program.
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/window_occlusion.h"

#ifdef _WIN32
#include <windows.h>
#include <wtsapi32.h>
#endif

namespace {

#ifdef _WIN32

constexpr GUID CONSOLE_DISPLAY_STATE = {
    0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};

// The messages that a locked session, a switched one and a display turned off send the window.
bool tell(WindowOcclusion &occlusion, WId window, const char *what) {
    MSG message{};
    message.hwnd = reinterpret_cast<HWND>(window);
    std::vector<unsigned char> setting(sizeof(POWERBROADCAST_SETTING) + sizeof(DWORD));
    const QByteArray name(what);
    if (name == "display off" || name == "display on") {
        auto *power = reinterpret_cast<POWERBROADCAST_SETTING *>(setting.data());
        power->PowerSetting = CONSOLE_DISPLAY_STATE;
        power->DataLength = sizeof(DWORD);
        const DWORD state = name == "display on" ? 1 : 0;
        std::memcpy(power->Data, &state, sizeof state);
        message.message = WM_POWERBROADCAST;
        message.wParam = PBT_POWERSETTINGCHANGE;
        message.lParam = reinterpret_cast<LPARAM>(setting.data());
    } else {
        message.message = WM_WTSSESSION_CHANGE;
        message.wParam = name == "locked"          ? WTS_SESSION_LOCK
                         : name == "unlocked"      ? WTS_SESSION_UNLOCK
                         : name == "switched away" ? WTS_CONSOLE_DISCONNECT
                                                   : WTS_CONSOLE_CONNECT;
    }
    return occlusion.nativeEventFilter("windows_generic_MSG", &message, nullptr);
}

#else

// An X11 VisibilityNotify event as xcb hands it over: 32 bytes, the window at byte 4 and the
// state at byte 8 (0 unobscured, 1 partially obscured, 2 fully obscured).
bool tell(WindowOcclusion &occlusion, WId window, const char *what) {
    std::uint8_t event[32] = {15};
    const auto id = static_cast<std::uint32_t>(window);
    std::memcpy(event + 4, &id, sizeof id);
    const QByteArray name(what);
    event[8] = name == "fully obscured" ? 2 : name == "partially obscured" ? 1 : 0;
    return occlusion.nativeEventFilter("xcb_generic_event_t", event, nullptr);
}

#endif

}  // namespace

class TestWindowOcclusion : public QObject {
    Q_OBJECT

    QWindow window;
    QWindow other_window;

  private slots:
    void initTestCase() {
        window.create();
        other_window.create();
    }

    void what_the_system_tells_of_the_window_data() {
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QList<bool>>("occluded");
#ifdef _WIN32
        QTest::newRow("locked and unlocked")
            << QStringList{"locked", "unlocked"} << QList<bool>{true, false};
        QTest::newRow("switched away and back")
            << QStringList{"switched away", "switched back"} << QList<bool>{true, false};
        QTest::newRow("display off and on")
            << QStringList{"display off", "display on"} << QList<bool>{true, false};
        // Unlocked while the display is still off: still nothing to see.
        QTest::newRow("two reasons at once")
            << QStringList{"locked", "display off", "unlocked", "display on"}
            << QList<bool>{true, true, true, false};
#else
        QTest::newRow("covered and uncovered")
            << QStringList{"fully obscured", "unobscured"} << QList<bool>{true, false};
        // A part of it still shows.
        QTest::newRow("partly covered")
            << QStringList{"fully obscured", "partially obscured"} << QList<bool>{true, false};
#endif
    }
    void what_the_system_tells_of_the_window() {
        QFETCH(QStringList, told);
        QFETCH(QList<bool>, occluded);
        WindowOcclusion occlusion(&window, nullptr);
        QSignalSpy changes(&occlusion, &WindowOcclusion::changed);
        for (qsizetype i = 0; i < told.size(); ++i) {
            // Qt handles every event as before.
            QVERIFY(!tell(occlusion, window.winId(), qPrintable(told[i])));
            QCOMPARE(occlusion.occluded(), occluded[i]);
        }
        // Told once per change of the sum of the reasons.
        QCOMPARE(changes.size(), 2);
    }

    void what_it_tells_of_other_windows_is_no_concern() {
        WindowOcclusion occlusion(&window, nullptr);
#ifdef _WIN32
        tell(occlusion, other_window.winId(), "locked");
#else
        tell(occlusion, other_window.winId(), "fully obscured");
#endif
        QVERIFY(!occlusion.occluded());
    }
};

QTEST_MAIN(TestWindowOcclusion)
#include "tst_window_occlusion.moc"
