#include "settings/unreadable_copy.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "settings/native_file.h"

namespace {

struct KeptCopy {
    QString name;
    QString stamp;
    int number = 1;  // 1 for the name without a number
};

QString stamp_of(Moment now) {
    using namespace std::chrono;
    const auto day = floor<days>(now);
    const year_month_day date(day);
    const hh_mm_ss time(floor<seconds>(now - day));
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", static_cast<int>(date.year()),
                  static_cast<int>(static_cast<unsigned>(date.month())),
                  static_cast<int>(static_cast<unsigned>(date.day())),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return QString::fromLatin1(stamp);
}

QString copy_name(const QString &stamp, int number) {
    const QString suffix = number > 1 ? QStringLiteral("-%1").arg(number) : QString();
    return QStringLiteral("settings.unreadable-%1%2.json").arg(stamp, suffix);
}

// The copies in the folder, newest first: by moment, then by number within one second.
std::vector<KeptCopy> kept_copies(const QStringList &names) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^settings\.unreadable-(\d{8}-\d{6})(?:-(\d+))?\.json$)"));
    std::vector<KeptCopy> copies;
    for (const QString &name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (match.hasMatch()) {
            const QString number = match.captured(2);
            copies.push_back({name, match.captured(1), number.isEmpty() ? 1 : number.toInt()});
        }
    }
    std::sort(copies.begin(), copies.end(), [](const KeptCopy &a, const KeptCopy &b) {
        return a.stamp != b.stamp ? a.stamp > b.stamp : a.number > b.number;
    });
    return copies;
}

// The name of a new copy made at `stamp`, none of `taken`: every entry of the folder counts,
// whatever it is, even a dangling link, and case aside, as Windows compares names. Past the
// highest number of that second rather than a number freed by removal, so that the numbers keep
// the order in which the copies were made.
QString free_copy_name(const QStringList &taken, const QString &stamp) {
    int number = 1;
    for (const KeptCopy &copy : kept_copies(taken)) {
        if (copy.stamp == stamp) {
            number = std::max(number, copy.number + 1);
        }
    }
    while (taken.contains(copy_name(stamp, number), Qt::CaseInsensitive)) {
        ++number;
    }
    return copy_name(stamp, number);
}

bool write_new_file(const QString &path, std::string_view bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        return false;
    }
    const auto size = static_cast<qint64>(bytes.size());
    // On the disk before the save that it makes up for replaces the only other copy.
    if (file.write(bytes.data(), size) == size && sync_to_disk(file.handle())) {
        return true;
    }
    file.remove();
    return false;
}

// Removes all but the newest copies. A clock set back may give the new copy the oldest name;
// it stays all the same, beside the newest of the others.
void remove_old_copies(const QDir &folder, const QString &new_copy) {
    int others_kept = 0;
    for (const KeptCopy &copy : kept_copies(folder.entryList(QDir::Files | QDir::Hidden))) {
        if (copy.name != new_copy && ++others_kept >= KEPT_UNREADABLE_COPIES) {
            QFile::remove(folder.filePath(copy.name));
        }
    }
}

}  // namespace

bool keep_unreadable_copy(const SettingsLocations &locations, std::string_view bytes, Moment now) {
    if (!QDir().mkpath(locations.CONFIG_DIR)) {
        return false;
    }
    const QDir folder(locations.CONFIG_DIR);
    const QString name = free_copy_name(
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        stamp_of(now));
    if (!write_new_file(folder.filePath(name), bytes)) {
        return false;
    }
    remove_old_copies(folder, name);
    return true;
}
