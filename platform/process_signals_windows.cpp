// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "platform/process_signals.h"

// A Windows program gets no end signals; the session's end comes through Qt.
ProcessSignals::ProcessSignals(QObject *parent) : QObject(parent) {
}
