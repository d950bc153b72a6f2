// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The installer's custom action CloseWidgets, run before it replaces or removes daygild.exe: asks
// every widget started from that file (the property INSTALLEDEXE) to close, as its close button
// would (WM_CLOSE; the widget saves its settings and ends), and waits until they have ended, so
// that no file is replaced under a running program. Widgets of other copies stay open.
// windows.h first: msiquery.h uses its types without including it.
#include <windows.h>

#include <msiquery.h>

#define MAX_WIDGETS 16
#define WAIT_MS 30000  // saving takes milliseconds; a loaded machine gets plenty more

static wchar_t installed[MAX_PATH * 2];
static HANDLE widgets[MAX_WIDGETS];
static DWORD widget_ids[MAX_WIDGETS];
static DWORD widget_count;

static BOOL CALLBACK close_window(HWND window, LPARAM unused) {
    (void)unused;
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, id);
    if (process == NULL) {
        return TRUE;
    }
    wchar_t image[MAX_PATH * 2];
    DWORD length = sizeof image / sizeof image[0];
    if (!QueryFullProcessImageNameW(process, 0, image, &length) ||
        lstrcmpiW(image, installed) != 0) {
        CloseHandle(process);
        return TRUE;
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    for (DWORD i = 0; i < widget_count; ++i) {
        if (widget_ids[i] == id) {
            CloseHandle(process);
            return TRUE;
        }
    }
    if (widget_count < MAX_WIDGETS) {
        widget_ids[widget_count] = id;
        widgets[widget_count++] = process;
    } else {
        CloseHandle(process);
    }
    return TRUE;
}

__declspec(dllexport) UINT __stdcall CloseWidgets(MSIHANDLE install) {
    DWORD length = sizeof installed / sizeof installed[0];
    if (MsiGetPropertyW(install, L"INSTALLEDEXE", installed, &length) != ERROR_SUCCESS ||
        installed[0] == 0) {
        return ERROR_SUCCESS;
    }
    widget_count = 0;
    EnumWindows(close_window, 0);
    // One that does not end in time is left to Windows Installer's own handling of files in use.
    if (widget_count > 0) {
        WaitForMultipleObjects(widget_count, widgets, TRUE, WAIT_MS);
    }
    for (DWORD i = 0; i < widget_count; ++i) {
        CloseHandle(widgets[i]);
    }
    return ERROR_SUCCESS;
}
