// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "settings/unusable_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "settings/native_file.h"

namespace {

// How far ahead of the clock a copy may be dated and still count as made before now: a move to
// another time zone shifts the local time of every copy by up to 26 hours.
constexpr auto CLOCK_SLACK = std::chrono::days(2);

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

// The copies among `names`, by moment, then by number within one second, newest first.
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

// A copy of the bytes for file systems without hard links, read and written in pieces so that a
// file of any size fits in memory. A part of a copy is removed.
SaveResult copy_bytes(const QString &file, const QString &copy) {
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        return SaveResult::failed(file, file_error_text(source));
    }
    QFile target(copy);
    // For its user alone, whatever the file's bits and the umask: a new file that names the
    // salary, in a folder others may read.
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return SaveResult::failed(copy, file_error_text(target));
    }
    constexpr qint64 PIECE_BYTES = 1024 * 1024;
    QString reason;
    while (reason.isEmpty() && !source.atEnd()) {
        const QByteArray piece = source.read(PIECE_BYTES);
        if (source.error() != QFileDevice::NoError) {
            reason = file_error_text(source);
        } else if (target.write(piece) != piece.size()) {
            reason = file_error_text(target);
        }
    }
    // On the disk before the save that it makes up for replaces the only other copy.
    if (reason.isEmpty() && !sync_to_disk(target.handle())) {
        reason = last_error_text();
    }
    if (reason.isEmpty()) {
        return SaveResult::done();
    }
    target.remove();
    return SaveResult::failed(copy, reason);
}

}  // namespace

SaveResult keep_unusable_file(const QString &file, Moment now, QString &copy) {
    const QDir folder = QFileInfo(file).dir();
    copy = folder.filePath(free_copy_name(
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        stamp_of(now)));
    if (add_second_name(file, copy)) {
        return SaveResult::done();
    }
    return copy_bytes(file, copy);
}

void remove_old_copies(const QString &copy, Moment now) {
    const QDir folder = QFileInfo(copy).dir();
    std::vector<KeptCopy> others = kept_copies(folder.entryList(QDir::Files | QDir::Hidden));
    std::erase_if(others,
                  [&](const KeptCopy &other) { return other.name == QFileInfo(copy).fileName(); });
    const QString latest_honest = stamp_of(now + CLOCK_SLACK);
    std::stable_partition(others.begin(), others.end(),
                          [&](const KeptCopy &other) { return other.stamp <= latest_honest; });
    for (std::size_t i = KEPT_UNUSABLE_COPIES - 1; i < others.size(); ++i) {
        QFile::remove(folder.filePath(others[i].name));
    }
}
