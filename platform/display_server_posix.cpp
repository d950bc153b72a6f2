#include <dlfcn.h>

#include <QFileInfo>
#include <QLibraryInfo>

#include "platform/display_server.h"

namespace {

void prefer_xwayland() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY")) {
        return;
    }
    const QString xcb_plugin =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so");
    if (QFileInfo::exists(xcb_plugin)) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

// Whether Qt is about to talk to the X server that DISPLAY names.
bool x11_chosen() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return platform.startsWith("xcb") ||
           (platform.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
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

}  // namespace

QString choose_display_server() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return QStringLiteral("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    prefer_xwayland();
    if (x11_chosen() && !qEnvironmentVariableIsEmpty("DISPLAY") && !x_server_answers()) {
        return QStringLiteral("cannot connect to the X server at DISPLAY=%1")
            .arg(qEnvironmentVariable("DISPLAY"));
    }
    return {};
}
