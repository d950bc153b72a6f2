// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// Every kind of file the loader can meet in the settings folder: each one loads or falls back
// to the next candidate without a crash, and whatever loads shows either proper figures or the
// error state.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <array>

#include "engine/refresh.h"
#include "settings/config_loader.h"
#include "settings/setting_value.h"
#include "view_checks.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// The first legacy file, read when the current one is skipped; its marker key shows that.
const QByteArray LEGACY_FILE = "{\"monthly_salary\": \"4321\", \"fell_back\": true}";

// The data function below splits these: the first four are read as texts for the figures, the last
// three only place the window, so a bad value there leaves the figures alone.
const std::array<const char *, 7> KEYS = {
    "monthly_salary", "workdays", "start_time", "end_time", "x", "y", "topmost"};

// The value goes in raw, so a text must bring its own quotes and a malformed token reaches the
// loader as it is: key x with NaN gives {"x": NaN}.
QByteArray object_with(const char *key, const QByteArray &value) {
    return QByteArray("{\"") + key + "\": " + value + "}";
}

// nested(3) gives [[[]]]. Inside object_with the object itself is one more level, so
// nested(MAX_NESTING - 1) lands exactly on the limit.
QByteArray nested(int levels) {
    return QByteArray(levels, '[') + QByteArray(levels, ']');
}

// A settings root of the test's own with the legacy file in place.
class SettingsFolder {
  public:
    // Only the folder for the current file is made, not the file: each test puts its own thing at
    // that path, and a link or a pipe needs the folder to be there already.
    SettingsFolder() {
        put(locations().LEGACY_CONFIG_FILES[0], LEGACY_FILE);
        QDir().mkpath(locations().CONFIG_DIR);
    }
    SettingsLocations locations() const { return SettingsLocations::under(_root.path()); }

    // A failed check in here marks the test as failed but returns only from this function, so the
    // caller goes on. The file is closed on return, which flushes the bytes before the loader
    // reads them.
    static void put(const QString &path, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

  private:
    QTemporaryDir _root;
};

// The marker is not one of the known settings, so it ends up among the other keys. No row may use
// this key itself, or a loaded file would count as a fallback.
bool fell_back(const SettingsRecord &record) {
    return std::any_of(record.other_keys.begin(), record.other_keys.end(),
                       [](const auto &member) { return member.first == "fell_back"; });
}

// The size is passed along so that the check does not stop at an embedded NUL, which the row of
// escaped control characters can bring.
bool is_utf8(const std::string &text) {
    return QByteArrayView(text.data(), static_cast<qsizetype>(text.size())).isValidUtf8();
}

// What the widget would start with: the field texts pass through the refresh at a few moments
// of the day and give the full normal set each time, or the full error set each time.
void check_shown(const SettingsRecord &record, bool figures) {
    const std::string salary = text_form(record.monthly_salary);
    const std::string workdays = text_form(record.workdays);
    const std::string start = text_form(record.start_time);
    const std::string end = text_form(record.end_time);
    for (const std::string *text : {&salary, &workdays, &start, &end}) {
        QVERIFY(is_utf8(*text));
    }
    // The first moment of a day, one in the afternoon and the last microsecond before midnight.
    for (const Moment now : {make_moment(2026, 12, 14, 0, 0), make_moment(2026, 12, 14, 13, 30),
                             make_moment(2026, 12, 14, 23, 59, 59, 999999)}) {
        const RefreshView view = compute_refresh({salary, workdays, start, end}, now);
        // Both checks are needed: with the second alone, a view that mixes figures and errors
        // would pass as "not normal" wherever the error state is expected.
        QVERIFY(view_checks::is_normal_view(view) || view_checks::is_error_view(view));
        QCOMPARE(view_checks::is_normal_view(view), figures);
    }
}

}  // namespace

class TestHostileSettings : public QObject {
    Q_OBJECT

  private slots:
    void hostile_file_data();
    void hostile_file();
    void not_a_regular_file_data();
    void not_a_regular_file();
};

// A row with loads false expects figures, because the legacy file's salary of 4321 is shown
// instead. Loads true with figures false means that the file was accepted but a field in it cannot
// be used.
void TestHostileSettings::hostile_file_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("loads");    // false: skipped in favour of the legacy file
    QTest::addColumn<bool>("figures");  // proper figures rather than the error state

    const qsizetype limit = MAX_SETTINGS_FILE_BYTES;
    const QByteArray valid = "{\"monthly_salary\": \"12000\"}";
    QTest::newRow("20 MB") << valid + QByteArray(20 * 1024 * 1024, ' ') << false << true;
    // Spaces after the object are legal JSON, so in the three padded rows nothing but the size
    // decides.
    QTest::newRow("one byte over the size limit")
        << valid + QByteArray(limit + 1 - valid.size(), ' ') << false << true;
    QTest::newRow("exactly at the size limit")
        << valid + QByteArray(limit - valid.size(), ' ') << true << true;
    // The 22 bytes are what surrounds the digits: 19 for {"monthly_salary": with its space, two
    // quotes and the closing brace. The file is thus exactly at the limit and loads, but its text
    // is no usable salary.
    QTest::newRow("a text filling the size limit")
        << object_with("monthly_salary", '"' + QByteArray(limit - 22, '1') + '"') << true << false;

    QTest::newRow("nesting at the depth limit")
        << object_with("x", nested(MAX_NESTING - 1)) << true << true;
    QTest::newRow("nesting one past the depth limit")
        << object_with("x", nested(MAX_NESTING)) << false << true;
    // A parser that recursed once per level without a limit would run out of stack here; the next
    // row does the same without a single closing bracket.
    QTest::newRow("nesting a million deep") << object_with("x", nested(1000000)) << false << true;
    QTest::newRow("a million unclosed brackets")
        << "{\"x\": " + QByteArray(1000000, '[') << false << true;

    const QByteArray megabyte(1024 * 1024, '7');
    QTest::newRow("1 MB text") << object_with("monthly_salary", '"' + megabyte + '"') << true
                               << false;
    QTest::newRow("1 MB key") << "{\"" + megabyte + "\": 1}" << true << true;
    // Length alone is no error: this is still 21.75, and the next row is a number just under 0.78,
    // while the megabyte of sevens above is far too large a salary.
    QTest::newRow("1 MB of zeros after the point")
        << object_with("workdays", "\"21.75" + QByteArray(1024 * 1024, '0') + '"') << true << true;
    QTest::newRow("1 MB number") << object_with("monthly_salary", "0." + megabyte) << true << true;

    // Each pair is loads, then figures. A number too large for a double (1e309, or 1000e306, which
    // equals it) skips the whole file, while one too small (1e-400) or a zero with a huge exponent
    // loads. In 0.0000000000e-2147483639, taking the ten decimals off the exponent gives
    // -2147483649, one below the 32-bit range.
    const std::array<std::pair<const char *, std::pair<bool, bool>>, 16> salaries = {{
        {"9223372036854775807", {true, true}},
        {"-9223372036854775808", {true, false}},
        {"9223372036854775808", {true, true}},
        {"18446744073709551616", {true, true}},
        {"1e308", {true, true}},
        {"1e309", {false, true}},
        {"1000e306", {false, true}},
        {"0e309", {true, true}},
        {"-0.0e400", {true, true}},
        {"0e99999999999999999999", {true, true}},
        {"-1e309", {false, true}},
        {"4.9e-324", {true, true}},
        {"1e-400", {true, true}},
        {"0.0000000000e-2147483639", {true, true}},
        {"-0", {true, true}},
        {"-0.0", {true, true}},
    }};
    for (const auto &[number, outcome] : salaries) {
        QTest::addRow("salary %s", number)
            << object_with("monthly_salary", number) << outcome.first << outcome.second;
    }
    // Digits and exponent count together: 1e400 with e-396 is 10000 and loads, with e-90 it is
    // 1e310 and past the double range.
    const QByteArray one_and_400_zeros = "1" + QByteArray(400, '0');
    QTest::newRow("salary 1 with 400 zeros and e-396")
        << object_with("monthly_salary", one_and_400_zeros + "e-396") << true << true;
    QTest::newRow("salary 1 with 400 zeros and e-90")
        << object_with("monthly_salary", one_and_400_zeros + "e-90") << false << true;
    // Both numbers fit a double, but 1e308 / 0.5 is 2e308, above the largest double of about
    // 1.8e308, so the overflow only appears in the calculation.
    QTest::newRow("daily salary past the double range")
        << QByteArray("{\"monthly_salary\": 1e308, \"workdays\": 0.5}") << true << false;
    QTest::newRow("workdays 4.9e-324") << object_with("workdays", "4.9e-324") << true << false;
    QTest::newRow("x 9223372036854775807")
        << object_with("x", "9223372036854775807") << true << true;
    QTest::newRow("y -9223372036854775809")
        << object_with("y", "-9223372036854775809") << true << true;

    // The doubled backslashes leave JSON escapes in the file, which are legal and load as a text
    // that is no time. The raw byte in the next row is not legal inside a JSON text.
    QTest::newRow("escaped control characters")
        << object_with("start_time", "\"\\u0000\\u0001\\u001f\\b\"") << true << false;
    QTest::newRow("raw control character in a text")
        << object_with("start_time", "\"9:00\x01\"") << false << true;
    QTest::newRow("control character outside the text") << "\x01" + valid << false << true;
    // Built by count, since a "\0" literal would be appended as an empty C string.
    QTest::newRow("NUL byte after the object") << valid + QByteArray(1, '\0') << false << true;

    // 0xC3 needs a continuation byte and 0x28 is not one. Bad UTF-8 anywhere skips the whole file,
    // even in a key the widget does not use.
    QTest::newRow("invalid UTF-8 in a key") << QByteArray("{\"\xC3\x28\": 1}") << false << true;
    QTest::newRow("invalid UTF-8 in a value")
        << object_with("end_time", "\"18:00\xFF\"") << false << true;
    QTest::newRow("overlong encoding") << object_with("end_time", "\"\xC0\xAF\"") << false << true;
    QTest::newRow("surrogate encoded as UTF-8")
        << object_with("end_time", "\"\xED\xA0\x80\"") << false << true;
    QTest::newRow("past U+10FFFF")
        << object_with("end_time", "\"\xF4\x90\x80\x80\"") << false << true;
    QTest::newRow("cut off inside a character")
        << QByteArray("{\"end_time\": \"\xE4") << false << true;
    // Unlike the raw bytes above, an escaped lone surrogate is plain ASCII in the file, so it
    // loads. The test then requires that it was stored as valid UTF-8, in values and in key names
    // alike.
    for (const char *escape : {"\\udc00", "\\ud800", "\\ud800\\ud800", "\\udbff\\n"}) {
        QTest::addRow("lone surrogate %s in a value", escape)
            << object_with("end_time", '"' + QByteArray(escape) + '"') << true << false;
        QTest::addRow("lone surrogate %s in a key", escape)
            << "{\"" + QByteArray(escape) + "\": 1, \"workdays\": \"22\"}" << true << true;
    }
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + valid << false << true;

    for (const char *key : KEYS) {
        const bool field =
            QByteArray(key) != "x" && QByteArray(key) != "y" && QByteArray(key) != "topmost";
        // These three spellings are accepted although standard JSON has no such words; they give
        // the error state only in the four fields behind the figures. Other spellings, below, skip
        // the file.
        for (const char *word : {"NaN", "Infinity", "-Infinity"}) {
            QTest::addRow("%s %s", key, word) << object_with(key, word) << true << !field;
        }
        for (const char *word : {"Inf", "-NaN", "nan"}) {
            QTest::addRow("%s %s", key, word) << object_with(key, word) << false << true;
        }
    }
}

void TestHostileSettings::hostile_file() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loads);
    QFETCH(bool, figures);

    SettingsFolder folder;
    SettingsFolder::put(folder.locations().CONFIG_FILE, bytes);
    const SettingsRecord record = load_config(folder.locations()).record;
    // Checked before the figures, as the legacy file would also show proper ones and hide that the
    // wrong file was read.
    QCOMPARE(fell_back(record), !loads);
    for (const auto &[name, other] : record.other_keys) {
        QVERIFY(is_utf8(name));
    }
    check_shown(record, figures);
}

// There is no loads column: every kind here must be skipped in favour of the legacy file.
void TestHostileSettings::not_a_regular_file_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("dangling link") << "dangling link";
#ifndef _WIN32
    // Opening a named pipe waits for a writer; a device can be read without end.
    QTest::newRow("named pipe") << "named pipe";
    QTest::newRow("link to /dev/zero") << "link to /dev/zero";
    QTest::newRow("link to /dev/urandom") << "link to /dev/urandom";
#endif
}

void TestHostileSettings::not_a_regular_file() {
    QFETCH(QString, kind);
    SettingsFolder folder;
    const QString path = folder.locations().CONFIG_FILE;
    if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "dangling link") {
        QVERIFY(QFile::link(path + ".missing", path));
    } else if (kind.startsWith("link to ")) {
        // Drops the eight characters of "link to ", leaving the device path, such as /dev/zero.
        QVERIFY(QFile::link(kind.mid(8), path));
    } else {
#ifndef _WIN32
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
    }
    const SettingsRecord record = load_config(folder.locations()).record;
    QVERIFY(fell_back(record));
    // The figures are those of the legacy salary, as nothing could be read from the current path.
    check_shown(record, true);
}

QTEST_GUILESS_MAIN(TestHostileSettings)
#include "tst_hostile_settings.moc"
