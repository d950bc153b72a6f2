// A settings file that the loader cannot use is kept beside it, byte for byte, before the first
// save replaces it: under a name of its own that never takes another file's place, and only the
// newest few of them stay.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "save_checks.h"
#include "saved_texts.h"
#include "settings/config_loader.h"
#include "settings/unreadable_copy.h"
#include "test_files.h"

#ifndef _WIN32
#include "file_size_limit_posix.h"
#endif

namespace {

// The fixed time makes the copy's name predictable: it appears in the expected names as
// 20261214-093000. Saves that reuse it fall in the same second, so a second copy has to show up
// under a numbered name.
const Moment MORNING = make_moment(2026, 12, 14, 9, 30);

// A hand-edited settings file of the real layout, with a slip: a trailing comma.
QByteArray slipped_file() {
    // replace() leaves the text unchanged when the pattern is missing. If the saved layout spaces
    // this line differently, the slip vanishes and the rows that expect a copy fail.
    return file_text(small_settings()).replace("\"topmost\": true", "\"topmost\": true,");
}

// Folders, hidden entries and dangling links are listed too, so nothing holding such a name is
// overlooked. QDir sorts by name as text, which puts "-10" before "-6" and "-2.json" before
// ".json"; the expected lists below follow that order.
QStringList copies(const SettingsLocations &locations) {
    return QDir(locations.CONFIG_DIR)
        .entryList({"settings.unreadable-*"},
                   QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString copy_path(const SettingsLocations &locations, const QString &name) {
    return QDir(locations.CONFIG_DIR).filePath(name);
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// its namesake, which then runs once per row. Each run builds its own temporary folder, so no test
// depends on files left by another.
class TestUnreadableCopy : public QObject {
    Q_OBJECT

  private slots:
    void only_an_unusable_file_is_kept_data();
    void only_an_unusable_file_is_kept();
    void a_taken_name_is_never_overwritten();
    void only_the_newest_copies_stay();
    void without_its_copy_the_file_is_not_replaced();
};

void TestUnreadableCopy::only_an_unusable_file_is_kept_data() {
    QTest::addColumn<QByteArray>("current");
    QTest::addColumn<bool>("legacy_there");
    QTest::addColumn<bool>("kept");
    QByteArray binary;
    for (int i = 0; i < 146; ++i) {
        // The cast keeps the low eight bits, so i = 37 gives 259 and is stored as 3. The first
        // byte is zero, which would expose a copy that treats the content as a C string.
        binary += static_cast<char>(i * 7);
    }
    QTest::newRow("trailing comma, defaults") << slipped_file() << false << true;
    QTest::newRow("trailing comma, legacy file") << slipped_file() << true << true;
    QTest::newRow("comment")
        << file_text(small_settings()).replace("{", "{\n  // raised in December") << false << true;
    // JSON strings need double quotes, so this is refused although it looks like an object.
    QTest::newRow("single quotes")
        << QByteArray("{'monthly_salary': '23,456', 'workdays': '22'}") << false << true;
    QTest::newRow("binary") << binary << false << true;
    QTest::newRow("usable file, as saved") << file_text(previous_settings()) << true << false;
    QTest::newRow("usable file, empty object") << QByteArray("{}") << false << false;
    // An empty value means that no settings file is written at all, not that an empty one exists.
    QTest::newRow("no file, legacy file") << QByteArray() << true << false;
}

void TestUnreadableCopy::only_an_unusable_file_is_kept() {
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
    LoadedConfig loaded = load_config_and_unusable_file(locations);
    QCOMPARE(loaded.unusable_file.has_value(), kept);
    const std::string salary = text_form(loaded.record.monthly_salary);
    // Both ways of loading must agree on the salary, whichever source it came from. This has to be
    // compared before the save, which puts a usable file in place.
    QCOMPARE(salary, text_form(load_config(locations).monthly_salary));
    QCOMPARE(copies(locations), QStringList());  // nothing is written at start

    QVERIFY(save_settings_file(locations, small_settings(), loaded.unusable_file, MORNING));
    // A successful save clears the pending content, and that is what stops the next save from
    // making a second copy.
    QVERIFY(!loaded.unusable_file);
    QCOMPARE(read_file(locations.CONFIG_FILE), file_text(small_settings()));
    const QString name = "settings.unreadable-20261214-093000.json";
    QCOMPARE(stray_files(locations), kept ? QStringList{name} : QStringList());
    if (kept) {
        QCOMPARE(read_file(copy_path(locations, name)), current);
    }

    // Kept once: the later saves replace the file as usual.
    QVERIFY(save_settings_file(locations, next_settings(), loaded.unusable_file, MORNING));
    QCOMPARE(read_file(locations.CONFIG_FILE), file_text(next_settings()));
    // The second save uses the same time, so a repeated copy would appear as an extra numbered
    // file and raise this count.
    QCOMPARE(copies(locations).size(), kept ? 1 : 0);
}

void TestUnreadableCopy::a_taken_name_is_never_overwritten() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const SettingsLocations locations = SettingsLocations::under(root.path());
    // A copy of this second, and the next names taken by a folder and a dangling link.
    write_file(copy_path(locations, "settings.unreadable-20261214-093000.json"), "earlier");
    QVERIFY(QDir().mkpath(copy_path(locations, "settings.unreadable-20261214-093000-2.json")));
    // The link's target is never created. An existence check that follows links would report this
    // name as free, though it is taken.
    QVERIFY(QFile::link(copy_path(locations, "missing"),
                        copy_path(locations, "settings.unreadable-20261214-093000-3.json")));

    // The plain name, -2 and -3 are all taken, so this copy gets -4 and the next one -5.
    QVERIFY(keep_unreadable_copy(locations, slipped_file().toStdString(), MORNING));
    QVERIFY(keep_unreadable_copy(locations, "{'a': 1}", MORNING));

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
void TestUnreadableCopy::only_the_newest_copies_stay() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const SettingsLocations locations = SettingsLocations::under(root.path());
    write_file(copy_path(locations, "notes.txt"), "mine");
    // This matches the prefix but carries no time, so it must neither be removed nor count towards
    // the five copies that stay.
    write_file(copy_path(locations, "settings.unreadable-notes.json"), "mine too");
    for (const int day : {9, 10, 11, 12, 13}) {
        QVERIFY(keep_unreadable_copy(locations, std::to_string(day),
                                     make_moment(2026, 12, static_cast<unsigned>(day), 9, 30)));
    }
    // Ten of the same second: the numbers count, 10 after 9.
    for (int i = 1; i <= 10; ++i) {
        // The five daily copies give way first, then the oldest of this second. The plain name is
        // free again once the sixth copy is in, yet the seventh must become -7: numbering goes on
        // from the highest number instead of filling gaps.
        QVERIFY(keep_unreadable_copy(locations, "14-" + std::to_string(i), MORNING));
    }
    // Numbers must be compared as numbers: as text, -10 would rank below -6 and the newest copy
    // would be dropped.
    QCOMPARE(copies(locations), QStringList({"settings.unreadable-20261214-093000-10.json",
                                             "settings.unreadable-20261214-093000-6.json",
                                             "settings.unreadable-20261214-093000-7.json",
                                             "settings.unreadable-20261214-093000-8.json",
                                             "settings.unreadable-20261214-093000-9.json",
                                             "settings.unreadable-notes.json"}));
    QCOMPARE(read_file(copy_path(locations, "settings.unreadable-20261214-093000-10.json")),
             "14-10");

    // By its date this copy is the oldest of all, yet the one just made must survive. The lowest
    // of the others, -6, goes instead.
    QVERIFY(keep_unreadable_copy(locations, "set back", make_moment(2025, 1, 1, 0, 0)));
    QCOMPARE(copies(locations), QStringList({"settings.unreadable-20250101-000000.json",
                                             "settings.unreadable-20261214-093000-10.json",
                                             "settings.unreadable-20261214-093000-7.json",
                                             "settings.unreadable-20261214-093000-8.json",
                                             "settings.unreadable-20261214-093000-9.json",
                                             "settings.unreadable-notes.json"}));
    QCOMPARE(read_file(copy_path(locations, "notes.txt")), "mine");
}

// The hand-edited file is longer than the save's 146 bytes, and the disk takes no more than 200
// bytes per file: the save alone would go through, but not the copy.
void TestUnreadableCopy::without_its_copy_the_file_is_not_replaced() {
#ifdef _WIN32
    QSKIP("a file-size limit is POSIX only");
#else
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const SettingsLocations locations = SettingsLocations::under(root.path());
    const QByteArray hand_edited =
        file_text(small_settings())
            .replace(
                "{",
                "{\n  // 12,000 since the raise in December; 11,000 before, for the tax return,");
    // The note adds 76 bytes to the 146, so at least 222. This guards the premise of the test: at
    // 200 bytes or fewer the copy would fit under the limit and the save would succeed.
    QVERIFY(hand_edited.size() > 200);
    write_file(locations.CONFIG_FILE, hand_edited);
    LoadedConfig loaded = load_config_and_unusable_file(locations);
    QVERIFY(loaded.unusable_file);
    {
        // The limit applies only within this block, so the file above is written before it and the
        // retry below runs without it.
        const FileSizeLimit full_disk(200);
        QVERIFY(!save_settings_file(locations, small_settings(), loaded.unusable_file, MORNING));
    }
    QCOMPARE(read_file(locations.CONFIG_FILE), hand_edited);
    QCOMPARE(copies(locations), QStringList());
    // A copy cut short by the limit must not be left behind, nor any other partial file.
    QCOMPARE(stray_files(locations), QStringList());
    // The content must still be pending after the failure; if it were cleared, the next save would
    // replace the hand-edited file without keeping it.
    QVERIFY(loaded.unusable_file);

    // The next save, with room again, keeps the copy and then replaces the file.
    QVERIFY(save_settings_file(locations, next_settings(), loaded.unusable_file, MORNING));
    QCOMPARE(read_file(locations.CONFIG_FILE), file_text(next_settings()));
    QCOMPARE(read_file(copy_path(locations, "settings.unreadable-20261214-093000.json")),
             hand_edited);
#endif
}

// The guiless main creates a QCoreApplication, so the test needs no display. The moc output is
// included below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestUnreadableCopy)
#include "tst_unreadable_copy.moc"
