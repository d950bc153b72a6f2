// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/command_line.h"
#include "platform/display_server.h"
#include "platform/process_signals.h"
#include "platform/single_instance.h"
#include "platform/stale_runtime_files.h"
#include "platform/window_destruction.h"
#include "window/application_setup.h"
#include "window/coinhaven.h"

namespace {

// Started again, the user wants the widget: out of the taskbar, before other windows, with the
// keyboard.
void bring_to_front(QWidget *widget) {
    widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
    widget->show();
    widget->raise();
    widget->activateWindow();
}

// Qt's X11 platform ends the program with exit(1) from inside the event loop when its connection
// to the X server breaks (the server ended, a remote display lost), so no close path runs: an
// edit of the last 400 ms would be lost, and the lock file of the settings folder would stay
// behind. On that way out a pending save is made, in the GUI thread, without a word to the X
// server, and then the settings folder is let go; once, and only while main() keeps them.
struct AtExit {
    Coinhaven *widget_to_save = nullptr;
    SingleInstance *instance_to_let_go = nullptr;
};
AtExit at_exit;

void end_at_exit() {
    Coinhaven *const widget = std::exchange(at_exit.widget_to_save, nullptr);
    if (widget && QThread::currentThread() == widget->thread()) {
        widget->save_if_pending();
    }
    if (SingleInstance *const instance = std::exchange(at_exit.instance_to_let_go, nullptr)) {
        instance->let_go();
    }
}

}  // namespace

int main(int argc, char *argv[]) {
    const CommandLine command_line(argc, argv);
    if (const std::optional<int> status = command_line.answer()) {
        return *status;
    }
    // Without a display Qt would abort; say what is wrong and what to do.
    const QString no_display =
        choose_display_server(command_line.platform(), command_line.x_display());
    if (!no_display.isEmpty()) {
        std::fprintf(stderr, "daygild: %s\n", qPrintable(no_display));
        return 2;
    }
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
    at_exit.instance_to_let_go = &instance;
    std::atexit(end_at_exit);
    remove_stale_runtime_files();
    WindowDestruction window_destruction;
    set_up_application();
    auto *widget = new Coinhaven(locations);  // deleted when closed
    set_icon_after_first_picture(widget);
    at_exit.widget_to_save = widget;
    QObject::connect(widget, &QObject::destroyed, [] { at_exit.widget_to_save = nullptr; });
    QObject::connect(&process_signals, &ProcessSignals::end_requested, widget, &Coinhaven::close);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, widget, &Coinhaven::save_now);
    QObject::connect(&instance, &SingleInstance::raise_requested, widget,
                     [widget] { bring_to_front(widget); });
    QObject::connect(&instance, &SingleInstance::superseded, widget, &Coinhaven::close);
    // A window destroyed by another program is gone for good; the widget closes as on the window
    // manager's request, saving, and with the last window the program ends.
    QObject::connect(&window_destruction, &WindowDestruction::window_destroyed, widget,
                     [widget](quintptr window) {
                         if (window == widget->internalWinId()) {
                             widget->close();
                         }
                     });
    widget->show();
    const int status = app.exec();
    at_exit = {};
    return status;
}
