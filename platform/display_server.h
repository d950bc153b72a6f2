// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// The choice of display server, made before Qt starts: Qt aborts the program when it finds none
// to talk to, and on a Wayland desktop the widget is better off on XWayland.

// Prepares the choice and says in a few words why no display server can be reached, or why no
// Qt platform asked for is installed or can start here, or gives an empty text when one can. A
// Wayland session places no windows for their programs, so a native Wayland window could neither
// reopen where it was left nor follow the pointer by hand: XWayland is asked for when Qt's X11
// platform is there and nobody asked for another one. `platform` and `x_display` are Qt's -platform
// and -display options, empty when not given; they win over QT_QPA_PLATFORM and DISPLAY, as they do
// in Qt. On X11, pictures go to the server through the connection rather than in shared memory,
// which costs the animation a round trip per frame. The text ends with what the user can do
// about it.
QString choose_display_server(const QString &platform, const QString &x_display);

// Whether the display server Qt talks to lets a program choose where its windows stand and keep
// one above the others. Native Wayland does neither: the compositor places every window and tells
// no program where (Qt reports 0,0), and no protocol keeps a window on top. Asked of Qt's platform
// by name: Qt's Wayland plug-in claims the WindowManagement capability like every other.
bool windows_can_place_themselves();
