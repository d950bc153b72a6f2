#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <cstdio>

#include "coinhaven.h"
#include "process_signals.h"
#include "single_instance.h"

namespace {

// Without a display Qt would abort; say what is wrong and how to see the widget anyway.
bool display_missing() {
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
           qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

// A Wayland session places no windows for their programs, so a native Wayland window can neither
// reopen where it was left nor follow the pointer by hand. Run through XWayland when Qt's X11
// platform is there and nobody asked for another one.
void prefer_xwayland() {
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY")) {
        return;
    }
    const QString xcb_plugin =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so");
    if (QFileInfo::exists(xcb_plugin)) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
#endif
}

// Started again, the user wants the widget: out of the taskbar, before other windows, with the
// keyboard.
void bring_to_front(QWidget *widget) {
    widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
    widget->show();
    widget->raise();
    widget->activateWindow();
}

}  // namespace

int main(int argc, char *argv[]) {
    if (display_missing()) {
        std::fputs(
            "daygild: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); to see the widget "
            "without one, render it to PNG with build/tools/snapshot\n",
            stderr);
        return 2;
    }
    prefer_xwayland();
    QApplication app(argc, argv);
    // The window's app id on Wayland, which ties it to its launcher and icon; on X11 the launcher
    // names the window class instead.
    QGuiApplication::setDesktopFileName(QStringLiteral(DAYGILD_APP_ID));
    // Set up before the lock is taken: once a widget holds its settings folder, a request to end
    // closes it properly, even one that comes before its window is up.
    ProcessSignals process_signals;
    const SettingsLocations locations = SettingsLocations::from_environment();
    SingleInstance instance(locations.CONFIG_DIR);
    if (instance.claim() == SingleInstance::Start::step_aside) {
        return 0;
    }
    auto *widget = new Coinhaven(locations);  // deleted when closed
    QObject::connect(&process_signals, &ProcessSignals::end_requested, widget, &Coinhaven::destroy);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, widget, &Coinhaven::save_now);
    QObject::connect(&instance, &SingleInstance::raise_requested, widget,
                     [widget] { bring_to_front(widget); });
    widget->show();
    return app.exec();
}
