#include <dlfcn.h>

#include <QDir>
#include <QLibraryInfo>
#include <cstdarg>

#include "platform/display_server.h"

namespace {

// Whether Qt's platform plug-in of this name is installed where Qt looks for it.
bool platform_plugin_exists(const QString &name) {
    const QDir folder(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    return !folder.entryList({QStringLiteral("libq%1*.so").arg(name)}, QDir::Files).isEmpty();
}

void prefer_xwayland() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY")) {
        return;
    }
    if (platform_plugin_exists(QStringLiteral("xcb"))) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

// Tries a connection the way Qt's X11 platform will. libxcb is loaded only for this, as that
// platform loads it anyway; where it cannot be loaded, Qt has its own say.
bool x_server_answers() {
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
        void *connection = connect(nullptr, nullptr);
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
        return QStringLiteral("Qt's Wayland platform plug-in is not installed");
    }
    return {};
}

// Why Qt cannot use the X server that DISPLAY names; empty when it can.
QString x11_problem() {
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) {
        return QStringLiteral("DISPLAY is not set");
    }
    if (!x_server_answers()) {
        return QStringLiteral("cannot connect to the X server at DISPLAY=%1").arg(display);
    }
    return {};
}

// Qt tries the platforms that QT_QPA_PLATFORM lists, separated by ";", or else Wayland where
// WAYLAND_DISPLAY is set and then X11 where DISPLAY is.
QString unreachable_display() {
    struct Platform {
        const char *name;
        const char *variable;
        QString (*problem)();
    };
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    const auto listed = [&chosen](const char *name) {
        for (const QByteArray &entry : chosen.split(';')) {
            if (entry.startsWith(name)) {
                return true;
            }
        }
        return false;
    };
    QStringList problems;
    for (const Platform &platform : {Platform{"wayland", "WAYLAND_DISPLAY", wayland_problem},
                                     Platform{"xcb", "DISPLAY", x11_problem}}) {
        if (chosen.isEmpty() ? qEnvironmentVariableIsEmpty(platform.variable)
                             : !listed(platform.name)) {
            continue;
        }
        const QString problem = platform.problem();
        if (problem.isEmpty()) {
            return {};
        }
        problems << problem;
    }
    return problems.join(QStringLiteral(" and "));
}

}  // namespace

QString choose_display_server() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return QStringLiteral("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    prefer_xwayland();
    return unreachable_display();
}
