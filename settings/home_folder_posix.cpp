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

// Empty when the account has no entry or the entry no home folder.
QString user_database_home() {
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
    return QFile::decodeName(entry.pw_dir);
}

}  // namespace

QString home_folder() {
    if (!qEnvironmentVariableIsEmpty("HOME")) {
        return QDir::homePath();
    }
    const QString home = user_database_home();
    return home.isEmpty() ? QDir::homePath() : QDir::cleanPath(home);
}
