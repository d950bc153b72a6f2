// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// A settings file that the loader cannot use is kept beside it before a save replaces it: whatever
// its size, with its permission bits, under a name of its own that never takes another file's
// place, and only the newest few of them stay, whatever the clock said when they were made.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "running_copy.h"
#include "save_checks.h"
#include "saved_texts.h"
#include "settings/config_loader.h"
#include "settings/unusable_copy.h"
#include "test_files.h"

#ifndef _WIN32
#include <sys/stat.h>

#include "file_size_limit_posix.h"
#endif

namespace {

const Moment MORNING = make_moment(2026, 12, 14, 9, 30);

// A hand-edited settings file of the real layout, with a slip: a trailing comma.
QByteArray slipped_file() {
    return file_text(small_settings()).replace("\"topmost\": true", "\"topmost\": true,");
}

QStringList copies(const SettingsLocations &locations) {
    return QDir(locations.CONFIG_DIR)
        .entryList({"settings.unreadable-*"},
                   QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString copy_path(const SettingsLocations &locations, const QString &name) {
    return QDir(locations.CONFIG_DIR).filePath(name);
}

// One slip in the settings file, found by a save at `moment`, as the widget meets it.
void keep(const SettingsLocations &locations, const QByteArray &text, Moment moment) {
    write_file(locations.CONFIG_FILE, text);
    QString copy;
    QVERIFY(keep_unusable_file(locations.CONFIG_FILE, moment, copy));
    remove_old_copies(copy, moment);
}

}  // namespace

class TestUnusableCopy : public QObject {
    Q_OBJECT

  private slots:
    void only_an_unusable_file_is_kept_data();
    void only_an_unusable_file_is_kept();
    void a_taken_name_is_never_overwritten();
    void only_the_newest_copies_stay();
    void a_clock_that_ran_ahead_does_not_choose_the_copies_data();
    void a_clock_that_ran_ahead_does_not_choose_the_copies();
    void a_copy_is_as_private_as_the_file_data();
    void a_copy_is_as_private_as_the_file();
    void a_saved_file_keeps_its_bits_and_a_first_one_is_private_data();
    void a_saved_file_keeps_its_bits_and_a_first_one_is_private();
    void a_failed_save_leaves_no_copy();
};

void TestUnusableCopy::only_an_unusable_file_is_kept_data() {
    QTest::addColumn<QByteArray>("current");
    QTest::addColumn<bool>("legacy_there");
    QTest::addColumn<bool>("kept");
    QByteArray binary;
    for (int i = 0; i < 146; ++i) {
        binary += static_cast<char>(i * 7);
    }
    QTest::newRow("trailing comma, defaults") << slipped_file() << false << true;
    QTest::newRow("trailing comma, legacy file") << slipped_file() << true << true;
    QTest::newRow("comment")
        << file_text(small_settings()).replace("{", "{\n  // raised in December") << false << true;
    QTest::newRow("single quotes")
        << QByteArray("{'monthly_salary': '23,456', 'workdays': '22'}") << false << true;
    QTest::newRow("binary") << binary << false << true;
    // Too large for the loader to read at all: a valid object with one long note in it.
    QByteArray large = file_text(small_settings());
    large.insert(1, "\n  \"note\": \"" + QByteArray(MAX_SETTINGS_FILE_BYTES, 'n') + "\",");
    QTest::newRow("larger than the loader reads") << large << false << true;
    QTest::newRow("usable file, as saved") << file_text(previous_settings()) << true << false;
    QTest::newRow("usable file, empty object") << QByteArray("{}") << false << false;
    QTest::newRow("no file, legacy file") << QByteArray() << true << false;
}

void TestUnusableCopy::only_an_unusable_file_is_kept() {
    QFETCH(QByteArray, current);
    QFETCH(bool, legacy_there);
    QFETCH(bool, kept);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const SettingsLocations locations = SettingsLocations::under(root.path());
    if (!current.isEmpty()) {
        write_file(locations.CONFIG_FILE, current);
    }
    if (legacy_there) {
        write_file(locations.LEGACY_CONFIG_FILES[0], "{\"monthly_salary\": \"111\"}");
    }
    RunningCopy running(locations);
    QCOMPARE(running.shown.monthly_salary, text_form(load_config(locations).record.monthly_salary));
    QCOMPARE(copies(locations), QStringList());  // nothing is written at start

    running.shown = small_settings();
    QVERIFY(running.save(MORNING));
    QCOMPARE(read_file(locations.CONFIG_FILE), file_text(small_settings()));
    const QString name = "settings.unreadable-20261214-093000.json";
    QCOMPARE(stray_files(locations), kept ? QStringList{name} : QStringList());
    if (kept) {
        QCOMPARE(read_file(copy_path(locations, name)), current);
    }

    // Kept once: the later saves replace the file as usual.
    running.shown = next_settings();
    QVERIFY(running.save(MORNING));
    QCOMPARE(read_file(locations.CONFIG_FILE), file_text(next_settings()));
    QCOMPARE(copies(locations).size(), kept ? 1 : 0);
}

void TestUnusableCopy::a_taken_name_is_never_overwritten() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const SettingsLocations locations = SettingsLocations::under(root.path());
    // A copy of this second, and the next names taken by a folder and a dangling link.
    write_file(copy_path(locations, "settings.unreadable-20261214-093000.json"), "earlier");
    QVERIFY(QDir().mkpath(copy_path(locations, "settings.unreadable-20261214-093000-2.json")));
    QVERIFY(QFile::link(copy_path(locations, "missing"),
                        copy_path(locations, "settings.unreadable-20261214-093000-3.json")));

    keep(locations, slipped_file(), MORNING);
    keep(locations, "{'a': 1}", MORNING);

    QCOMPARE(read_file(copy_path(locations, "settings.unreadable-20261214-093000.json")),
             "earlier");
    QCOMPARE(read_file(copy_path(locations, "settings.unreadable-20261214-093000-4.json")),
             slipped_file());
    QCOMPARE(read_file(copy_path(locations, "settings.unreadable-20261214-093000-5.json")),
             "{'a': 1}");
    QVERIFY(QFileInfo(copy_path(locations, "settings.unreadable-20261214-093000-2.json")).isDir());
    QCOMPARE(copies(locations), QStringList({"settings.unreadable-20261214-093000-2.json",
                                             "settings.unreadable-20261214-093000-3.json",
                                             "settings.unreadable-20261214-093000-4.json",
                                             "settings.unreadable-20261214-093000-5.json",
                                             "settings.unreadable-20261214-093000.json"}));
}

// A file broken every day cannot fill the folder; a clock set back still keeps the new copy.
void TestUnusableCopy::only_the_newest_copies_stay() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const SettingsLocations locations = SettingsLocations::under(root.path());
    write_file(copy_path(locations, "notes.txt"), "mine");
    write_file(copy_path(locations, "settings.unreadable-notes.json"), "mine too");
    for (const int day : {9, 10, 11, 12, 13}) {
        keep(locations, QByteArray::number(day),
             make_moment(2026, 12, static_cast<unsigned>(day), 9, 30));
    }
    // Ten of the same second: the numbers count, 10 after 9.
    for (int i = 1; i <= 10; ++i) {
        keep(locations, "14-" + QByteArray::number(i), MORNING);
    }
    QCOMPARE(copies(locations), QStringList({"settings.unreadable-20261214-093000-10.json",
                                             "settings.unreadable-20261214-093000-6.json",
                                             "settings.unreadable-20261214-093000-7.json",
                                             "settings.unreadable-20261214-093000-8.json",
                                             "settings.unreadable-20261214-093000-9.json",
                                             "settings.unreadable-notes.json"}));
    QCOMPARE(read_file(copy_path(locations, "settings.unreadable-20261214-093000-10.json")),
             "14-10");

    keep(locations, "set back", make_moment(2025, 1, 1, 0, 0));
    QCOMPARE(copies(locations), QStringList({"settings.unreadable-20250101-000000.json",
                                             "settings.unreadable-20261214-093000-10.json",
                                             "settings.unreadable-20261214-093000-7.json",
                                             "settings.unreadable-20261214-093000-8.json",
                                             "settings.unreadable-20261214-093000-9.json",
                                             "settings.unreadable-notes.json"}));
    QCOMPARE(read_file(copy_path(locations, "notes.txt")), "mine");
}

// Slips while the clock ran months ahead, then slips on real days after it was put right: the
// copies of the real days are the ones worth keeping, and none of them gives way to a copy that
// claims a later date.
void TestUnusableCopy::a_clock_that_ran_ahead_does_not_choose_the_copies_data() {
    QTest::addColumn<QList<Moment>>("slips");
    QTest::addColumn<QStringList>("stay");
    const QList<Moment> ahead = {make_moment(2027, 3, 1, 9, 30), make_moment(2027, 3, 2, 9, 30),
                                 make_moment(2027, 3, 3, 9, 30), make_moment(2027, 3, 4, 9, 30)};
    QTest::newRow("three real days after four ahead")
        << ahead + QList<Moment>{make_moment(2026, 12, 14, 9, 30), make_moment(2026, 12, 15, 9, 30),
                                 make_moment(2026, 12, 16, 9, 30)}
        << QStringList{"settings.unreadable-20261214-093000.json",
                       "settings.unreadable-20261215-093000.json",
                       "settings.unreadable-20261216-093000.json",
                       "settings.unreadable-20270303-093000.json",
                       "settings.unreadable-20270304-093000.json"};
    QTest::newRow("six real days after four ahead")
        << ahead + QList<Moment>{make_moment(2026, 12, 14, 9, 30), make_moment(2026, 12, 15, 9, 30),
                                 make_moment(2026, 12, 16, 9, 30), make_moment(2026, 12, 17, 9, 30),
                                 make_moment(2026, 12, 18, 9, 30), make_moment(2026, 12, 19, 9, 30)}
        << QStringList{"settings.unreadable-20261215-093000.json",
                       "settings.unreadable-20261216-093000.json",
                       "settings.unreadable-20261217-093000.json",
                       "settings.unreadable-20261218-093000.json",
                       "settings.unreadable-20261219-093000.json"};
    // Copies a few hours "ahead" after a move to a time zone further west are no clock fault.
    QTest::newRow("a move west by eleven hours")
        << QList<Moment>{make_moment(2026, 12, 14, 18, 0), make_moment(2026, 12, 14, 19, 0),
                         make_moment(2026, 12, 14, 20, 0), make_moment(2026, 12, 14, 21, 0),
                         make_moment(2026, 12, 14, 22, 0), make_moment(2026, 12, 14, 12, 0)}
        << QStringList{"settings.unreadable-20261214-120000.json",
                       "settings.unreadable-20261214-190000.json",
                       "settings.unreadable-20261214-200000.json",
                       "settings.unreadable-20261214-210000.json",
                       "settings.unreadable-20261214-220000.json"};
}

void TestUnusableCopy::a_clock_that_ran_ahead_does_not_choose_the_copies() {
    QFETCH(QList<Moment>, slips);
    QFETCH(QStringList, stay);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const SettingsLocations locations = SettingsLocations::under(root.path());
    for (const Moment slip : slips) {
        keep(locations, slipped_file(), slip);
    }
    QCOMPARE(copies(locations), stay);
}

// A private file (the salary is in it) has a private copy, and the file written in its place
// stays private too.
void TestUnusableCopy::a_copy_is_as_private_as_the_file_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("600") << 0600;
    QTest::newRow("640") << 0640;
    QTest::newRow("644") << 0644;
}

void TestUnusableCopy::a_copy_is_as_private_as_the_file() {
#ifdef _WIN32
    QSKIP("POSIX permission bits");
#else
    QFETCH(int, mode);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const SettingsLocations locations = SettingsLocations::under(root.path());
    write_file(locations.CONFIG_FILE, slipped_file());
    QVERIFY(::chmod(QFile::encodeName(locations.CONFIG_FILE).constData(), mode) == 0);
    RunningCopy running(locations);
    QVERIFY(running.save(MORNING));
    const auto mode_of = [](const QString &path) {
        struct stat status {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0
                   ? static_cast<int>(status.st_mode & 07777)
                   : -1;
    };
    const QString copy = copy_path(locations, "settings.unreadable-20261214-093000.json");
    QCOMPARE(read_file(copy), slipped_file());
    QCOMPARE(QString::number(mode_of(copy), 8), QString::number(mode, 8));
    QCOMPARE(QString::number(mode_of(locations.CONFIG_FILE), 8), QString::number(mode, 8));
#endif
}

void TestUnusableCopy::a_saved_file_keeps_its_bits_and_a_first_one_is_private_data() {
    QTest::addColumn<int>("mode");   // of the file before the save; -1: there is none
    QTest::addColumn<int>("umask");  // of the saving process
    QTest::addColumn<int>("saved");  // the file's bits after the save
    QTest::newRow("no file, umask 022") << -1 << 022 << 0600;
    QTest::newRow("no file, umask 000") << -1 << 0 << 0600;
    QTest::newRow("no file, umask 277") << -1 << 0277 << 0600;
    QTest::newRow("a 640 file, umask 077") << 0640 << 077 << 0640;
    QTest::newRow("a 664 file, umask 022") << 0664 << 022 << 0664;
    QTest::newRow("a 400 file, umask 022") << 0400 << 022 << 0400;
}

// The settings hold the salary: a first file is the user's alone whatever the umask, and the
// new text of an existing file keeps the bits the user gave it.
void TestUnusableCopy::a_saved_file_keeps_its_bits_and_a_first_one_is_private() {
#ifdef _WIN32
    QSKIP("POSIX permission bits");
#else
    QFETCH(int, mode);
    QFETCH(int, umask);
    QFETCH(int, saved);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const SettingsLocations locations = SettingsLocations::under(root.path());
    if (mode >= 0) {
        write_file(locations.CONFIG_FILE, file_text(previous_settings()));
        QVERIFY(::chmod(QFile::encodeName(locations.CONFIG_FILE).constData(), mode) == 0);
    }
    const mode_t before = ::umask(static_cast<mode_t>(umask));
    const SaveResult result = save_folders_and_file(locations, small_settings());
    ::umask(before);
    QVERIFY2(result, qPrintable(result.reason()));
    QCOMPARE(read_file(locations.CONFIG_FILE), file_text(small_settings()));
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(locations.CONFIG_FILE).constData(), &status), 0);
    QCOMPARE(QString::number(status.st_mode & 07777, 8), QString::number(saved, 8));
#endif
}

// The disk takes no more than 100 bytes per file: the copy costs nothing, but the save of 146
// bytes fails. The file stays as it was, and its copy goes, so that the saves retried after every
// edit do not fill the folder with copies.
void TestUnusableCopy::a_failed_save_leaves_no_copy() {
#ifdef _WIN32
    QSKIP("a file-size limit is POSIX only");
#else
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const SettingsLocations locations = SettingsLocations::under(root.path());
    write_file(locations.CONFIG_FILE, slipped_file());
    RunningCopy running(locations);
    for (int retry = 0; retry < 3; ++retry) {
        const FileSizeLimit full_disk(100);
        QVERIFY(!running.save(MORNING));
    }
    QCOMPARE(read_file(locations.CONFIG_FILE), slipped_file());
    QCOMPARE(stray_files(locations), QStringList());

    running.shown = next_settings();
    QVERIFY(running.save(MORNING));
    QCOMPARE(read_file(locations.CONFIG_FILE), file_text(next_settings()));
    QCOMPARE(copies(locations), QStringList{"settings.unreadable-20261214-093000.json"});
#endif
}

QTEST_GUILESS_MAIN(TestUnusableCopy)
#include "tst_unusable_copy.moc"
