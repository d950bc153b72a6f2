/*
 * Carries out the file steps of a save with POSIX calls and turns errno into the reason of a
 * SaveResult.
 */
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include "settings/native_file.h"

const std::string_view NATIVE_LINE_END = "\n";

bool sync_to_disk(int handle) {
    int result = 0;
    do {
        result = ::fsync(handle);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

SaveResult make_one_folder(const QString &path) {
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0) {
        return SaveResult::done();
    }
    // Kept before QFileInfo makes system calls of its own, which could overwrite errno.
    const int error = errno;
    // EEXIST also comes for a plain file or a dangling link, so the name alone is not enough.
    if (error == EEXIST && QFileInfo(path).isDir()) {
        return SaveResult::done();
    }
    return SaveResult::failed(path, qt_error_string(error));
}

SaveResult add_second_name(const QString &file, const QString &name) {
    if (::link(QFile::encodeName(file).constData(), QFile::encodeName(name).constData()) == 0) {
        return SaveResult::done();
    }
    return SaveResult::failed(name, qt_error_string(errno));
}
