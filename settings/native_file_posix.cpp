#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include <locale.h>

#include <sys/stat.h>
#include <unistd.h>

#include "settings/native_file.h"

const std::string_view NATIVE_LINE_END = "\n";

QString system_error_text(int error) {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return QString::fromLocal8Bit(c_locale ? strerror_l(error, c_locale) : std::strerror(error));
}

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
    const int error = errno;
    if (error == EEXIST && QFileInfo(path).isDir()) {
        return SaveResult::done();
    }
    return SaveResult::failed(path, system_error_text(error));
}

SaveResult add_second_name(const QString &file, const QString &name) {
    if (::link(QFile::encodeName(file).constData(), QFile::encodeName(name).constData()) == 0) {
        return SaveResult::done();
    }
    return SaveResult::failed(name, system_error_text(errno));
}
