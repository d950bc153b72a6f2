// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// Reaches an element of the widget by its object name, as the widget names its parts; a name
// that is not there ends the test at once with that name, rather than with a null pointer later.
template <class Part = QWidget>
Part *part(const QObject *root, const char *name) {
    Part *found = root->findChild<Part *>(QString::fromLatin1(name));
    if (!found) {
        qFatal("the widget has no element named %s", name);
    }
    return found;
}

template <class Part = QWidget>
Part *part(const QObject &root, const char *name) {
    return part<Part>(&root, name);
}
