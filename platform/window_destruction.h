// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

// Tells when another program destroys a window of this one, as `xdotool windowclose` does. On
// X11 the owner learns that only from a DestroyNotify event, which Qt passes over: it takes the
// window for hidden, so the widget would stay open without one, holding the lock of its settings,
// and the program would never end. Windows lets no other program destroy a window, and a Wayland
// compositor only asks, so there it never tells. One per process.
class WindowDestruction : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    explicit WindowDestruction(QObject *parent = nullptr);

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *result) override;

  signals:
    // The native window with this id is gone, whoever destroyed it, Qt included.
    void window_destroyed(quintptr window);
};
