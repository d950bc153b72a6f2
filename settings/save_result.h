// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// How a save, or one step of it, ended: done, or refused, with the file or folder that refused
// it and the reason in words fit for a line on standard error.
class SaveResult {
  public:
    static SaveResult done() { return {}; }
    static SaveResult failed(const QString &path, const QString &reason) {
        SaveResult result;
        result._path = path;
        result._reason = reason.isEmpty() ? QStringLiteral("unknown error") : reason;
        return result;
    }

    explicit operator bool() const { return _reason.isEmpty(); }
    const QString &path() const { return _path; }
    const QString &reason() const { return _reason; }
    friend bool operator==(const SaveResult &, const SaveResult &) = default;

  private:
    QString _path;
    QString _reason;
};
