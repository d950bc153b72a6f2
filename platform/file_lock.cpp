// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "platform/file_lock.h"

#include <QCoreApplication>
#include <charconv>

FileLock::FileLock(QString path) : _path(std::move(path)) {
}

// Does nothing more after an explicit release(), which leaves the handle at -1.
FileLock::~FileLock() {
    release();
}

std::int64_t FileLock::holder() const {
    const QByteArray text = _read_text().trimmed();
    std::int64_t process = 0;
    const auto [end, error] =
        std::from_chars(text.constData(), text.constData() + text.size(), process);
    // The number must fill the whole trimmed text: "412\n" gives 412, while "412x", an empty text
    // or an overflowing number gives 0.
    return error == std::errc() && end == text.constData() + text.size() ? process : 0;
}

QByteArray FileLock::_holder_text() {
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n';
}
