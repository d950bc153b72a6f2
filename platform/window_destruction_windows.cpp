// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "platform/window_destruction.h"

// Only the program that made a window may destroy it on Windows.
WindowDestruction::WindowDestruction(QObject *parent) : QObject(parent) {
}

bool WindowDestruction::nativeEventFilter(const QByteArray &, void *, qintptr *) {
    return false;
}
