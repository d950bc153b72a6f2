/*
 * Holds what the platforms share: registering the native event filter and folding three flags into
 * one signal.
 */
#include "platform/window_occlusion.h"

#include <QCoreApplication>
#include <QWindow>

WindowOcclusion::WindowOcclusion(QWindow *window, QObject *parent)
    : QObject(parent), _window(window->winId()) {
    _ask_for_events();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

void WindowOcclusion::_set(bool WindowOcclusion::*reason, bool value) {
    const bool before = occluded();
    this->*reason = value;
    // Locking the session while the display is off leaves the sum true, so nothing is emitted.
    if (occluded() != before) {
        emit changed(occluded());
    }
}
