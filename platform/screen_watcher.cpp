// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "platform/screen_watcher.h"

#include <QGuiApplication>
#include <QScreen>

// Merges the signals of the application and of each screen into one changed(), which carries no
// detail. Screens already present send no screenAdded, so the loop watches them first.
ScreenWatcher::ScreenWatcher(QObject *parent) : QObject(parent) {
    for (QScreen *screen : QGuiApplication::screens()) {
        _watch(screen);
    }
    auto *application = qGuiApp;
    connect(application, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        _watch(screen);
        emit changed();
    });
    connect(application, &QGuiApplication::screenRemoved, this, &ScreenWatcher::changed);
    connect(application, &QGuiApplication::primaryScreenChanged, this, &ScreenWatcher::changed);
}

// Qt drops these connections when the screen object is destroyed, so a removal needs no
// counterpart.
void ScreenWatcher::_watch(QScreen *screen) {
    connect(screen, &QScreen::geometryChanged, this, &ScreenWatcher::changed);
    connect(screen, &QScreen::availableGeometryChanged, this, &ScreenWatcher::changed);
}
