// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// The user's one folder for the locks of running widgets and the requests left for them: never
// the settings folder, which the widget leaves alone until it saves and which the user may
// delete at any time. One place per user whatever the environment of a start says, so that
// every start of one user meets the others there, with or without a desktop session: on POSIX
// systems the folder /tmp/daygild-<uid>; on Windows a folder in the user's local application
// data.
struct RuntimeFolder {
    // Empty when there is no folder that the user alone can write to.
    QString path;
    // Why there is none, in a few words for the one line the program then says.
    QString problem;
};

RuntimeFolder runtime_folder();
