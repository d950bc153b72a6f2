// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <windows.h>

#include "platform/rounded_corners.h"

namespace {

// The entry passed in decides the type of the cast, so the compiler cannot notice a name paired
// with the wrong entry.
template <class Function>
void look_up(HMODULE library, const char *name, Function &function) {
    function =
        library
            ? reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(library, name)))
            : nullptr;
}

}  // namespace

std::optional<CornerFunctions> load_corner_functions() {
    CornerFunctions functions;
    // Loaded by name at run time: a system without dwmapi still gets the clipped corners.
    const HMODULE user32 = LoadLibraryW(L"user32.dll");
    const HMODULE gdi32 = LoadLibraryW(L"gdi32.dll");
    const HMODULE dwmapi = LoadLibraryW(L"dwmapi.dll");
    // The libraries stay loaded, as these addresses are called after the return.
    look_up(user32, "GetParent", functions.GetParent);
    look_up(user32, "GetWindowRect", functions.GetWindowRect);
    look_up(gdi32, "CreateRoundRectRgn", functions.CreateRoundRectRgn);
    look_up(user32, "SetWindowRgn", functions.SetWindowRgn);
    look_up(gdi32, "DeleteObject", functions.DeleteObject);
    look_up(dwmapi, "DwmSetWindowAttribute", functions.DwmSetWindowAttribute);
    return functions;
}
