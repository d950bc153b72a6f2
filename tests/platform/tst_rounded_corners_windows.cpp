// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <windows.h>
#include <QTest>

#include "platform/rounded_corners.h"

// The corner code against the system's own user32, gdi32 and dwmapi: a real top-level window,
// with a child like the one Qt hands over, clipped to the rounded region.
class TestNativeCorners : public QObject {
    Q_OBJECT

    HWND _window = nullptr;
    HWND _child = nullptr;

  private slots:
    void init() {
        _window = CreateWindowExW(0, L"STATIC", L"daygild", WS_POPUP, 100, 50, 390, 252, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        QVERIFY(_window);
        _child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 390, 252, _window, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        QVERIFY(_child);
    }
    void cleanup() {
        DestroyWindow(_window);  // and its child
    }

    void all_system_functions_are_found() {
        const auto functions = load_corner_functions();
        QVERIFY(functions);
        QVERIFY(functions->GetParent && functions->GetWindowRect && functions->SetWindowRgn);
        QVERIFY(functions->CreateRoundRectRgn && functions->DeleteObject);
        QVERIFY(functions->DwmSetWindowAttribute);
    }

    // Whatever the window manager answers to the corner request (a system without it answers
    // "not implemented"), the region stays on the top-level window.
    void the_top_level_window_is_clipped_to_the_rounded_region() {
        round_window_corners(_child, 1.0, *load_corner_functions());

        HRGN region = CreateRectRgn(0, 0, 0, 0);
        QCOMPARE(GetWindowRgn(_window, region), COMPLEXREGION);
        RECT box{};
        GetRgnBox(region, &box);
        QCOMPARE(box.left, 0);
        QCOMPARE(box.top, 0);
        QCOMPARE(box.right, 390);
        QCOMPARE(box.bottom, 252);
        QVERIFY(!PtInRegion(region, 0, 0));
        QVERIFY(!PtInRegion(region, 389, 251));
        QVERIFY(!PtInRegion(region, 2, 249));
        QVERIFY(PtInRegion(region, 195, 0));
        QVERIFY(PtInRegion(region, 0, 126));
        QVERIFY(PtInRegion(region, 20, 20));
        DeleteObject(region);
        QCOMPARE(GetWindowRgn(_child, CreateRectRgn(0, 0, 0, 0)), ERROR);
    }

    // A page switch applies the corners again to the new height; the old region is replaced.
    void a_new_height_gets_a_new_region() {
        round_window_corners(_child, 1.0, *load_corner_functions());
        SetWindowPos(_window, nullptr, 0, 0, 390, 424, SWP_NOMOVE | SWP_NOZORDER);
        round_window_corners(_child, 1.0, *load_corner_functions());

        HRGN region = CreateRectRgn(0, 0, 0, 0);
        QCOMPARE(GetWindowRgn(_window, region), COMPLEXREGION);
        RECT box{};
        GetRgnBox(region, &box);
        QCOMPARE(box.bottom, 424);
        QVERIFY(PtInRegion(region, 195, 423));
        DeleteObject(region);
    }
};

QTEST_APPLESS_MAIN(TestNativeCorners)
#include "tst_rounded_corners_windows.moc"
