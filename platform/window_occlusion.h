// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGui/qwindowdefs.h>
#include <QAbstractNativeEventFilter>
#include <QObject>

class QSocketNotifier;
class QWindow;

// Tells when a shown window cannot be seen although Qt counts it as exposed and goes on painting
// it: other windows cover all of it, the screen is locked, the session is switched away or the
// display is off. (Minimised or on another desktop the window is not exposed, and Qt knows that
// itself.) X11 tells a window that asks whether it is fully obscured, which holds without a
// compositor, a lock screen being a window like any other; Windows tells of the session's lock
// and switch and of the display's power. Elsewhere it never tells.
//
// On X11 the watch goes through a connection of its own: an event mask belongs to one client, and
// Qt rewrites its own mask of the window whenever it changes the window's flags (on top or not),
// which would silence a watch selected through Qt's connection for good.
class WindowOcclusion : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    // Asks the window system about the native window that `window` has now (a widget's has one
    // once it was shown or asked for its winId()).
    WindowOcclusion(QWindow *window, QObject *parent);
    ~WindowOcclusion() override;

    bool occluded() const { return _covered || _session_away || _display_off; }

    // Takes what the system tells the window, as the system hands it over.
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *result) override;

  signals:
    void changed(bool occluded);

  private:
    void _ask_for_events();
    // X11's: takes every event that the watch's own connection holds.
    void _read_events();
    // Sets one of the reasons and tells when the sum of them changed.
    void _set(bool WindowOcclusion::*reason, bool value);

    WId _window;
    bool _covered = false;
    bool _session_away = false;
    bool _display_off = false;
    void *_display_notification = nullptr;
    // X11's: the watch's own connection to the server, and what wakes the program for its events.
    void *_connection = nullptr;
    QSocketNotifier *_events = nullptr;
};
