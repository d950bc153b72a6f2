// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <dlfcn.h>

#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <cstdarg>
#include <optional>

#include "platform/display_server.h"
#include "platform/qt_platforms_posix.h"

namespace {

// A trial start of Qt that takes longer than this leaves the choice to Qt itself.
constexpr int TRIAL_WAIT_MS = 10000;
const QString MISSING_WAYLAND_PLUGIN = QStringLiteral("Qt's Wayland platform plug-in is missing");

// Whether Qt's platform plug-in of this name is installed where Qt looks for it.
bool platform_plugin_exists(const QString &name) {
    const QDir folder(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    return !folder.entryList({QStringLiteral("libq%1*.so").arg(name)}, QDir::Files).isEmpty();
}

void prefer_xwayland(const QString &platform, const QString &x_display) {
    if (!platform.isEmpty() || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        x_display.isEmpty()) {
        return;
    }
    if (platform_plugin_exists(QStringLiteral("xcb"))) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

// Qt's X11 platform hands a painted picture to the X server in shared memory, and before it
// paints into that memory again it waits for the server to have read it: a round trip, and two
// more wake-ups of the program, at every one of the twelve animation frames a second. The
// widget repaints a few small boxes per frame, which cost less to send through the connection,
// which needs no answer.
void send_pictures_through_the_connection() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", "1");
    }
}

// Tries a connection the way Qt's X11 platform will. libxcb is loaded only for this, as that
// platform loads it anyway; where it cannot be loaded, Qt has its own say.
bool x_server_answers(const QString &x_display) {
    void *xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb) {
        return true;
    }
    const auto connect =
        reinterpret_cast<void *(*)(const char *, int *)>(dlsym(xcb, "xcb_connect"));
    const auto has_error =
        reinterpret_cast<int (*)(void *)>(dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<void (*)(void *)>(dlsym(xcb, "xcb_disconnect"));
    bool answers = true;
    if (connect && has_error && disconnect) {
        void *connection = connect(x_display.toLocal8Bit().constData(), nullptr);
        answers = has_error(connection) == 0;
        disconnect(connection);
    }
    dlclose(xcb);
    return answers;
}

// Tries a connection the way Qt's Wayland platform will, with libwayland-client loaded only for
// this. Without that library Qt cannot talk Wayland either. The library's own complaints go
// nowhere: the program says what is wrong in one line.
bool wayland_compositor_answers() {
    void *wayland = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!wayland) {
        return false;
    }
    const auto connect =
        reinterpret_cast<void *(*)(const char *)>(dlsym(wayland, "wl_display_connect"));
    const auto disconnect =
        reinterpret_cast<void (*)(void *)>(dlsym(wayland, "wl_display_disconnect"));
    const auto set_log_handler = reinterpret_cast<void (*)(void (*)(const char *, va_list))>(
        dlsym(wayland, "wl_log_set_handler_client"));
    bool answers = false;
    if (connect && disconnect && set_log_handler) {
        set_log_handler([](const char *, va_list) {});
        if (void *display = connect(nullptr)) {
            answers = true;
            disconnect(display);
        }
    }
    dlclose(wayland);
    return answers;
}

// Why Qt cannot use the display that WAYLAND_DISPLAY names; empty when it can.
QString wayland_problem() {
    const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) {
        return QStringLiteral("WAYLAND_DISPLAY is not set");
    }
    if (!wayland_compositor_answers()) {
        return QStringLiteral("cannot connect to the Wayland display at WAYLAND_DISPLAY=%1")
            .arg(display);
    }
    if (!platform_plugin_exists(QStringLiteral("wayland"))) {
        return MISSING_WAYLAND_PLUGIN;
    }
    return {};
}

// Why Qt cannot use the X server that -display or else DISPLAY names; empty when it can.
QString x11_problem(const QString &x_display) {
    if (x_display.isEmpty()) {
        return QStringLiteral("DISPLAY is not set");
    }
    if (!x_server_answers(x_display)) {
        return QStringLiteral("cannot connect to the X server at DISPLAY=%1").arg(x_display);
    }
    return {};
}

// Platforms that need nothing from the system: they draw into memory.
bool needs_nothing(const QString &name) {
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

// Why none of the platforms chosen can start, as Qt would try them; empty when one can. Qt goes
// on past a platform not installed and past X11 or Wayland without a display server, but a
// platform that starts and then finds no screen (eglfs without a graphics device) aborts the
// program: those are tried in a child process, which costs a start of Qt, only for them.
QString unusable_platforms(const QStringList &chosen, const QString &x_display) {
    // The plug-ins' descriptions cost a read of every plug-in file (some 10 ms), so they are read
    // only for a name that no plug-in file is named after, as Qt names its own.
    std::optional<QStringList> described;
    const auto installed = [&described] {
        if (!described) {
            described = installed_qt_platforms();
        }
        return *described;
    };
    QStringList problems;
    for (qsizetype i = 0; i < chosen.size(); ++i) {
        const QString name = chosen.at(i).section(QLatin1Char(':'), 0, 0).toLower();
        QString problem;
        // Where no plug-in is found at all, Qt looks elsewhere (beside the program): it decides.
        if (!platform_plugin_exists(name) && !installed().isEmpty() &&
            !installed().contains(name)) {
            problem = QStringLiteral("no Qt platform named \"%1\" is installed").arg(name);
        } else if (name == QLatin1String("xcb")) {
            problem = x11_problem(x_display);
        } else if (name.startsWith(QLatin1String("wayland"))) {
            problem = wayland_problem();
        } else if (!needs_nothing(name)) {
            const QStringList rest = chosen.mid(i);
            if (try_qt_platforms(rest.join(QLatin1Char(';')), TRIAL_WAIT_MS) ==
                PlatformTrial::fails) {
                problems << QStringLiteral("Qt's platform \"%1\" cannot start here").arg(name);
                break;
            }
        }
        if (problem.isEmpty()) {
            return {};
        }
        problems << problem;
    }
    return problems.join(QStringLiteral(" and ")) +
           QStringLiteral(" (installed: %1)").arg(installed().join(QStringLiteral(", ")));
}

// Qt tries the platforms that -platform or else QT_QPA_PLATFORM lists, separated by ";", each
// maybe with arguments after a ":", in order, and goes on to the next where it finds no plug-in
// or no display server; or else Wayland where WAYLAND_DISPLAY is set and then X11 where -display
// or DISPLAY names a server.
QString unreachable_display(const QString &platform, const QString &x_display) {
    const QStringList chosen = platform.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (chosen.isEmpty()) {
        QStringList problems;
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
            const QString problem = wayland_problem();
            if (problem.isEmpty()) {
                return {};
            }
            problems << problem;
        }
        if (!x_display.isEmpty()) {
            const QString problem = x11_problem(x_display);
            if (problem.isEmpty()) {
                return {};
            }
            problems << problem;
        }
        return problems.join(QStringLiteral(" and "));
    }
    return unusable_platforms(chosen, x_display);
}

}  // namespace

QString choose_display_server(const QString &platform_option, const QString &x_display_option) {
    const auto platform = [&platform_option] {
        return platform_option.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM")
                                         : platform_option;
    };
    const QString x_display =
        x_display_option.isEmpty() ? qEnvironmentVariable("DISPLAY") : x_display_option;
    const QString outside_a_session =
        QStringLiteral("start it from a desktop session (X11 or Wayland)");
    if (platform().isEmpty() && x_display.isEmpty() &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return QStringLiteral("no display (neither DISPLAY nor WAYLAND_DISPLAY is set); ") +
               outside_a_session;
    }
    prefer_xwayland(platform(), x_display);
    send_pictures_through_the_connection();
    // Read again: XWayland may have been chosen just now.
    const QString problem = unreachable_display(platform(), x_display);
    if (problem.isEmpty()) {
        return {};
    }
    // A user whose Wayland session answers lacks only Qt's plug-in, a package of its own.
    return problem + QStringLiteral("; ") +
           (problem.contains(MISSING_WAYLAND_PLUGIN) ? QStringLiteral("install qt6-wayland")
                                                     : outside_a_session);
}

bool windows_can_place_themselves() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
