#include <QFileInfo>
#include <QLibraryInfo>

#include "platform/display_server.h"

namespace display_server {

bool missing() {
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
           qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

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

}  // namespace display_server
