#pragma once

// The choice of display server, made before Qt starts: Qt aborts without one, and on a Wayland
// desktop the widget is better off on XWayland.
namespace display_server {

// Whether no display server can be reached at all; Qt would abort.
bool missing();

// A Wayland session places no windows for their programs, so a native Wayland window can neither
// reopen where it was left nor follow the pointer by hand. Asks for XWayland when Qt's X11
// platform is there and nobody asked for another one.
void prefer_xwayland();

}  // namespace display_server
