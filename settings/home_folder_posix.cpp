// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QDir>
#include <QFile>
#include <cerrno>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "settings/home_folder.h"

namespace {

// Far beyond any real entry; the buffer doubles up to this while the entry does not fit.
constexpr std::size_t MOST_ENTRY_BYTES = 1024 * 1024;

// The folder the name `bytes` gives, with why it cannot be reached where no QString encodes back
// to those bytes; `shown` says what gave the name, as a line on standard error puts it.
NamedFolder folder_named(const QByteArray &bytes, const QString &shown) {
    const QString path = QFile::decodeName(bytes);
    if (QFile::encodeName(path) == bytes) {
        return {path, {}};
    }
    QString escaped;
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        escaped += code >= 0x20 && code < 0x7F && code != '\\'
                       ? QString(QChar(code))
                       : QStringLiteral("\\x%1").arg(code, 2, 16, QChar('0'));
    }
    return {path,
            QStringLiteral("%1 \"%2\" is not a name this program can reach").arg(shown, escaped)};
}

// Nothing when the account has no entry or the entry no home folder.
NamedFolder user_database_home() {
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
    passwd entry{};
    passwd *found = nullptr;
    int error = 0;
    while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) ==
               ERANGE &&
           buffer.size() < MOST_ENTRY_BYTES) {
        buffer.resize(buffer.size() * 2);
    }
    if (error != 0 || found == nullptr || entry.pw_dir == nullptr) {
        return {};
    }
    return folder_named(entry.pw_dir, QStringLiteral("the user database's home folder"));
}

}  // namespace

NamedFolder folder_from_environment(const char *name) {
    return folder_named(qgetenv(name), QString::fromLatin1(name));
}

NamedFolder home_folder() {
    NamedFolder home = folder_from_environment("HOME");
    if (home.path.isEmpty()) {
        home = user_database_home();
    }
    home.path = QDir::cleanPath(home.path.isEmpty() ? QDir::rootPath() : home.path);
    return home;
}
