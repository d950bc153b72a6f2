// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <windows.h>
#include <wtsapi32.h>

#include <QCoreApplication>
#include <QWindow>
#include <cstring>

#include "platform/window_occlusion.h"

namespace {

// {6FE69556-704A-47A0-8F24-C28D936FDA47}: the console display's power state, 0 off, 1 on, 2 dimmed.
constexpr GUID CONSOLE_DISPLAY_STATE = {
    0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};

}  // namespace

// The power registration is kept as a handle and may be null, so it is dropped only when there is
// one; the session registration has no handle and is found again by the window.
WindowOcclusion::~WindowOcclusion() {
    if (_display_notification) {
        UnregisterPowerSettingNotification(static_cast<HPOWERNOTIFY>(_display_notification));
    }
    WTSUnRegisterSessionNotification(reinterpret_cast<HWND>(_window));
}

// Both notifications come as messages to the window, through Qt. The display's state is sent once
// at once.
void WindowOcclusion::_ask_for_events() {
    const auto window = reinterpret_cast<HWND>(_window);
    WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION);
    // The handle returned is null when Windows refuses; the destructor relies on that.
    _display_notification = RegisterPowerSettingNotification(window, &CONSOLE_DISPLAY_STATE,
                                                             DEVICE_NOTIFY_WINDOW_HANDLE);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

// Turns the two kinds of notification into the flags _session_away and _display_off, each changed
// through _set. A message that tells of neither leaves both as they are.
bool WindowOcclusion::nativeEventFilter(const QByteArray &type, void *message, qintptr *) {
    // The type names the layout behind `message`: the cast to MSG below holds only for this one.
    if (type != "windows_generic_MSG") {
        return false;
    }
    const auto *msg = static_cast<const MSG *>(message);
    // The filter is installed on the whole application, so messages for its other windows pass
    // here too.
    if (msg->hwnd != reinterpret_cast<HWND>(_window)) {
        return false;
    }
    if (msg->message == WM_WTSSESSION_CHANGE) {
        switch (msg->wParam) {
            case WTS_SESSION_LOCK:
            case WTS_CONSOLE_DISCONNECT:
            case WTS_REMOTE_DISCONNECT:
                _set(&WindowOcclusion::_session_away, true);
                break;
            case WTS_SESSION_UNLOCK:
            case WTS_CONSOLE_CONNECT:
            case WTS_REMOTE_CONNECT:
                _set(&WindowOcclusion::_session_away, false);
                break;
            default:
                break;
        }
    } else if (msg->message == WM_POWERBROADCAST && msg->wParam == PBT_POWERSETTINGCHANGE) {
        const auto *setting = reinterpret_cast<const POWERBROADCAST_SETTING *>(msg->lParam);
        // The same message carries every power setting, told apart by GUID, and the length must
        // cover a DWORD before one is read.
        if (setting->PowerSetting == CONSOLE_DISPLAY_STATE &&
            setting->DataLength >= sizeof(DWORD)) {
            DWORD state = 0;
            // Data is declared as bytes, so the value is copied out rather than read through a
            // DWORD pointer.
            std::memcpy(&state, setting->Data, sizeof state);
            // Dimmed still counts as visible: state 2 gives false, as 1 does, and only 0 gives
            // true.
            _set(&WindowOcclusion::_display_off, state == 0);
        }
    }
    return false;  // Qt handles every message as before
}
