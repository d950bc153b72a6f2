#include <dlfcn.h>

#include <QFileInfo>
#include <QLibraryInfo>

#include "platform/display_server.h"

namespace {

void prefer_xwayland(const QString &platform, const QString &x_display) {
    if (!platform.isEmpty() || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        x_display.isEmpty()) {
        return;
    }
    const QString xcb_plugin =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so");
    if (QFileInfo::exists(xcb_plugin)) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

// Whether Qt is about to talk to an X server.
bool x11_chosen(const QString &platform) {
    return platform.startsWith(QLatin1String("xcb")) ||
           (platform.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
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

}  // namespace

QString choose_display_server(const QString &platform_option, const QString &x_display_option) {
    const QString platform =
        platform_option.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : platform_option;
    const QString x_display =
        x_display_option.isEmpty() ? qEnvironmentVariable("DISPLAY") : x_display_option;
    if (platform.isEmpty() && x_display.isEmpty() &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return QStringLiteral("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    prefer_xwayland(platform, x_display);
    if (x11_chosen(platform) && !x_display.isEmpty() && !x_server_answers(x_display)) {
        return QStringLiteral("cannot connect to the X server at DISPLAY=%1").arg(x_display);
    }
    return {};
}
