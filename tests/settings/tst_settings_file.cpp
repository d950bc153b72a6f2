// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>

#include "engine/clock.h"
#include "engine/number_text.h"
#include "saved_texts.h"
#include "settings/config_loader.h"
#include "settings/config_writer.h"
#include "settings/setting_value.h"
#include "settings/settings_merge.h"

Q_DECLARE_METATYPE(SettingValue)
Q_DECLARE_METATYPE(RestDays)

namespace {

// Converts by length, not up to the first NUL, so the row with an escaped NUL compares its whole
// text. As a QString, a mismatch is also printed readably by QCOMPARE.
QString qs(const std::string &text) {
    return QString::fromStdString(text);
}

// The file as a user or an older copy leaves it, with `rest_days` holding `member` after the
// seven members when it is not empty.
QByteArray with_rest_days(const QByteArray &member) {
    QByteArray text =
        "{\n  \"monthly_salary\": \"8000\",\n  \"workdays\": \"20\",\n"
        "  \"start_time\": \"8:30\",\n  \"end_time\": \"17:30\",\n"
        "  \"x\": 0,\n  \"y\": 0,\n  \"topmost\": true";
    if (!member.isEmpty()) {
        text += ",\n  \"rest_days\": " + member;
    }
    return text + "\n}";
}

}  // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT

  private slots:
    // Each row gives its values in the order of the columns. Rows that load come first, then the
    // refused ones, whose empty salary is a filler that reader_rules never compares.
    void reader_rules_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("salary");  // text form of monthly_salary when it loads

        QTest::newRow("empty object keeps the defaults") << QByteArray("{}") << true << "10000";
        QTest::newRow("white space around") << QByteArray(" \t\r\n{}\n ") << true << "10000";
        QTest::newRow("text value")
            << QByteArray("{\"monthly_salary\": \"12,000\"}") << true << "12,000";
        QTest::newRow("whole number")
            << QByteArray("{\"monthly_salary\": 12000}") << true << "12000";
        QTest::newRow("fractional number")
            << QByteArray("{\"monthly_salary\": 12000.0}") << true << "12000.0";
        // An exponent alone makes a number fractional, even when its value is whole: 1E3 shows as
        // 1000.0, while 12000 above stays 12000.
        QTest::newRow("exponent is fractional")
            << QByteArray("{\"monthly_salary\": 1E3}") << true << "1000.0";
        QTest::newRow("later key wins")
            << QByteArray("{\"monthly_salary\": \"1\", \"monthly_salary\": \"2\"}") << true << "2";
        // Standard JSON has no such words, but the reader takes exactly NaN, Infinity and
        // -Infinity. The rows for Inf, -NaN and nan further down hold the limit on spelling.
        QTest::newRow("NaN") << QByteArray("{\"monthly_salary\": NaN}") << true << "nan";
        QTest::newRow("Infinity") << QByteArray("{\"monthly_salary\": Infinity}") << true << "inf";
        QTest::newRow("-Infinity")
            << QByteArray("{\"monthly_salary\": -Infinity}") << true << "-inf";
        // An array is kept as compact JSON text, so the spaces after its commas are gone from the
        // expected form.
        QTest::newRow("array value")
            << QByteArray("{\"monthly_salary\": [1, \"a\", {}]}") << true << "[1,\"a\",{}]";
        QTest::newRow("non-ASCII text")
            << QByteArray("{\"monthly_salary\": \"\xE4\xB8\x80\xE4\xB8\x87\"}") << true << "一万";
        // The file bytes hold the six characters of the escape, not a raw NUL. The expected text
        // is joined from pieces because a plain C string would end at the NUL.
        QTest::newRow("escaped NUL in a text") << QByteArray("{\"monthly_salary\": \"a\\u0000b\"}")
                                               << true << QString("a") + QChar(0) + "b";
        // This is 2^64 - 1, above the 64-bit signed maximum of 9223372036854775807. It is not
        // refused or wrapped but becomes the nearest double, 2^64, shown with 17 significant
        // digits.
        QTest::newRow("past the whole-number type")
            << QByteArray("{\"monthly_salary\": 18446744073709551615}") << true
            << "1.8446744073709552e+19";

        // The ten zeros after the point matter: taking them off the exponent gives -2147483639 -
        // 10 = -2147483649, one below the smallest 32-bit int. Arithmetic on the exponent must not
        // overflow there.
        QTest::newRow("exponent near the int limit")
            << QByteArray("{\"monthly_salary\": 0.0000000000e-2147483639}") << true << "0.0";
        // Underflow and overflow are treated differently. 1e-400 lies below the smallest double,
        // about 5e-324, and rounds to zero, while 1e309 further down makes the whole file fail.
        QTest::newRow("too small for a double")
            << QByteArray("{\"monthly_salary\": 1e-400}") << true << "0.0";
        QTest::newRow("largest double")
            << QByteArray("{\"monthly_salary\": 1.7976931348623157e308}") << true
            << "1.7976931348623157e+308";
        // A zero is a zero whatever its exponent.
        QTest::newRow("zero with an exponent past the double range")
            << QByteArray("{\"monthly_salary\": 0e309}") << true << "0.0";
        // The sign of a zero survives, so the special treatment of large exponents may not replace
        // the number with a plain 0.0.
        QTest::newRow("negative zero with an exponent past the double range")
            << QByteArray("{\"monthly_salary\": -0.0e400}") << true << "-0.0";
        // The same rule must hold inside an array, for a capital E with a plus sign and for an
        // exponent of twenty digits, which fits no 64-bit integer.
        QTest::newRow("zeros with huge exponents in an array")
            << QByteArray("{\"monthly_salary\": [0E+400, -0.000e99999999999999999999, 0e-400]}")
            << true << "[0.0,-0.0,0.0]";
        // The text starts with an escaped quote. A scan that took that quote for the end of the
        // text would see 0e309 as a number and change what the user wrote.
        QTest::newRow("a zero's exponent in a text stays as written")
            << QByteArray("{\"monthly_salary\": \"\\\"0e309\"}") << true << "\"0e309";
        // Numbers in an array follow the same split as single ones. -0 has neither point nor
        // exponent, so it is whole and loses its sign, while 1e2 becomes 100.0.
        QTest::newRow("numbers inside an array")
            << QByteArray("{\"monthly_salary\": [1.0, 1e-400, -0, 1e2]}") << true
            << "[1.0,0.0,0,100.0]";
        // The two halves combine as 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, so a proper pair
        // must come through as one character and not as two replacements.
        QTest::newRow("surrogate pair escape")
            << QByteArray("{\"monthly_salary\": \"\\ud83d\\ude00\"}") << true
            << QString::fromUtf8("\U0001F600");
        QTest::newRow("surrogate pair escape in capitals")
            << QByteArray("{\"monthly_salary\": \"\\uD800\\uDC00\"}") << true
            << QString::fromUtf8("\U00010000");
        // Each surrogate escape that is not half of a pair stands for one U+FFFD, the rest of
        // the text and of the file is kept.
        QTest::newRow("lone trailing surrogate")
            << QByteArray("{\"monthly_salary\": [\"a\\udc00b\"], \"\\udc00\": 1}") << true
            << QString::fromUtf8("[\"a\uFFFDb\"]");
        QTest::newRow("lone leading surrogate") << QByteArray("{\"monthly_salary\": \"\\ud800\"}")
                                                << true << QString::fromUtf8("\uFFFD");
        QTest::newRow("leading surrogate before a plain character")
            << QByteArray("{\"monthly_salary\": \"a\\ud800b\"}") << true
            << QString::fromUtf8("a\uFFFDb");
        QTest::newRow("leading surrogate before another escape")
            << QByteArray("{\"monthly_salary\": \"\\ud800\\n\\u0041\"}") << true
            << QString::fromUtf8("\uFFFD\nA");
        QTest::newRow("two leading surrogates")
            << QByteArray("{\"monthly_salary\": \"\\ud800\\ud800\"}") << true
            << QString::fromUtf8("\uFFFD\uFFFD");
        QTest::newRow("leading surrogate before a pair")
            << QByteArray("{\"monthly_salary\": \"\\ud800\\ud83d\\ude00\"}") << true
            << QString::fromUtf8("\uFFFD\U0001F600");
        QTest::newRow("trailing then leading surrogate")
            << QByteArray("{\"monthly_salary\": \"\\udc00\\ud800\"}") << true
            << QString::fromUtf8("\uFFFD\uFFFD");
        QTest::newRow("leading surrogate before an escaped backslash")
            << QByteArray("{\"monthly_salary\": \"\\ud800\\\\udc00\"}") << true
            << QString::fromUtf8("\uFFFD\\udc00");
        // A damaged key does not cost the user the other settings: the salary after it is still
        // read.
        QTest::newRow("lone leading surrogate in a key")
            << QByteArray("{\"\\ud800\": 1, \"monthly_salary\": \"7000\"}") << true << "7000";
        QTest::newRow("lone leading surrogate in an array")
            << QByteArray("{\"monthly_salary\": [\"\\ud800\", {\"\\udbff\": 0}]}") << true
            << QString::fromUtf8("[\"\uFFFD\",{\"\uFFFD\":0}]");

        // From here on no record comes back. An empty file is refused, unlike an empty object,
        // which loads with the defaults.
        QTest::newRow("empty file") << QByteArray() << false << "";
        QTest::newRow("past the double range")
            << QByteArray("{\"monthly_salary\": 1e309}") << false << "";
        QTest::newRow("negative, past the double range")
            << QByteArray("{\"monthly_salary\": -1e309}") << false << "";
        // Equal to 1e309. It begins with a zero digit but is not zero, so the leniency for zeros
        // must look at all digits before the exponent.
        QTest::newRow("past the double range after a point")
            << QByteArray("{\"monthly_salary\": 0.1e310}") << false << "";
        // An accepted zero must not switch the range check off for the numbers after it.
        QTest::newRow("a zero before a number past the double range")
            << QByteArray("{\"monthly_salary\": [0e400, 1e400]}") << false << "";
        QTest::newRow("a text before a number past the double range")
            << QByteArray("{\"a\": \"0\", \"monthly_salary\": 1e309}") << false << "";
        // Leniency covers lone halves only. A malformed escape behind one still fails the file
        // instead of being hidden by the replacement.
        QTest::newRow("leading surrogate before a bad escape")
            << QByteArray("{\"monthly_salary\": \"\\ud800\\uzzzz\"}") << false << "";
        QTest::newRow("surrogate escape cut short")
            << QByteArray("{\"monthly_salary\": \"\\ud80\"}") << false << "";
        QTest::newRow("surrogate escape at the end of the file")
            << QByteArray("{\"monthly_salary\": \"\\ud800") << false << "";
        // The exponent alone is within range, but 1000e306 is 1e309, so the check has to be on the
        // value and not on the exponent.
        QTest::newRow("past the double range with a small exponent")
            << QByteArray("{\"monthly_salary\": 1000e306}") << false << "";
        QTest::newRow("cut off inside a character")
            << QByteArray("{\"monthly_salary\": \"\xE4") << false << "";
        // This row and the next three are valid JSON, yet the outermost value must be an object.
        QTest::newRow("array") << QByteArray("[]") << false << "";
        QTest::newRow("null") << QByteArray("null") << false << "";
        QTest::newRow("text") << QByteArray("\"settings\"") << false << "";
        QTest::newRow("number") << QByteArray("12") << false << "";
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{}") << false << "";
        QTest::newRow("invalid UTF-8")
            << QByteArray("{\"monthly_salary\": \"\xFF\"}") << false << "";
        QTest::newRow("invalid UTF-8 in a key") << QByteArray("{\"\xC3\": 1}") << false << "";
        QTest::newRow("truncated") << QByteArray("{\"monthly_salary\": \"1") << false << "";
        QTest::newRow("trailing comma") << QByteArray("{\"x\": 1,}") << false << "";
        QTest::newRow("comment") << QByteArray("{} // note") << false << "";
        QTest::newRow("single quotes") << QByteArray("{'x': 1}") << false << "";
        QTest::newRow("raw control character") << QByteArray("{\"a\": \"\t\"}") << false << "";
        QTest::newRow("content after the document") << QByteArray("{} {}") << false << "";
        // The length of 4 is given because the constructor would otherwise stop at the NUL and
        // leave {}, which loads.
        QTest::newRow("NUL after the document") << QByteArray("{}\0x", 4) << false << "";
        QTest::newRow("Inf") << QByteArray("{\"x\": Inf}") << false << "";
        QTest::newRow("-NaN") << QByteArray("{\"x\": -NaN}") << false << "";
        QTest::newRow("nan in lower case") << QByteArray("{\"x\": nan}") << false << "";
        // The brackets are balanced, so only the depth is at fault. Such input has to end in a
        // refusal, not in an exhausted stack.
        QTest::newRow("deep nesting")
            << QByteArray("{\"x\": ") + QByteArray(100000, '[') + QByteArray(100000, ']') + "}"
            << false << "";
        QTest::newRow("deep but unclosed") << QByteArray(1000000, '{') << false << "";
    }
    // Passes the bytes with their length, so a NUL inside them reaches the reader. Comparing text
    // forms checks the type as well as the value, since 12000 and 12000.0 differ as text.
    void reader_rules() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);
        QFETCH(QString, salary);
        const auto record = parse_settings_text(std::string_view(bytes.data(), bytes.size()));
        QCOMPARE(record.has_value(), loads);
        if (record) {
            QCOMPARE(qs(::text_form(record->monthly_salary)), salary);
        }
    }

    // RapidJSON calls a number too big once its integer part passes the double range, before it
    // reads the exponent that may bring it back in; what counts is the number's value.
    void numbers_with_a_long_integer_part_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("y");  // text form of y when it loads, always a fractional one

        const QByteArray one_and_400_zeros = "1" + QByteArray(400, '0');
        const auto with_y = [](const QByteArray &number) {
            return "{\n  \"monthly_salary\": \"12000\",\n  \"x\": 100,\n  \"y\": " + number +
                   ",\n  \"topmost\": true\n}\n";
        };
        QTest::newRow("back in range: 1e10")
            << with_y(one_and_400_zeros + "e-390") << true << "10000000000.0";
        QTest::newRow("negative, back in range")
            << with_y("-" + one_and_400_zeros + "e-390") << true << "-10000000000.0";
        QTest::newRow("with a fraction, back in range")
            << with_y("25" + QByteArray(400, '0') + ".5e-401") << true << "2.5";
        QTest::newRow("too small for a double")
            << with_y("-" + one_and_400_zeros + "e-800") << true << "-0.0";
        QTest::newRow("inside an array")
            << with_y("[" + one_and_400_zeros + "E-398, 1]") << true << "[100.0,1]";
        QTest::newRow("a far negative exponent, as a fuzzer wrote it")
            << QByteArray(
                   "{\n  \"morkdays\": \"21.75\",\n  \"star4_timj\":0,\n  \"y\": "
                   "611111111111111111111111111111111000000000000000000000000000000000000000"
                   "000000000000000000000000000000000000000000000000000000000000000000000000"
                   "000000000000000000000000036479080000000000000000000000000000000000000000"
                   "000000000000000000000000000000000000000000000000000000000000000000000000"
                   "00000000000000000000000000000000000000003647908258465980796e-"
                   "2147111111111110000,\n  \"topmost\": true\n}")
            << true << "0.0";
        QTest::newRow("still past the double range: 1e310")
            << with_y(one_and_400_zeros + "e-90") << false << "";
        QTest::newRow("negative, still past the double range")
            << with_y("-" + one_and_400_zeros + "e-90") << false << "";
        QTest::newRow("no digit after the point")
            << with_y(one_and_400_zeros + ".e-390") << false << "";
        QTest::newRow("no digit in the exponent")
            << with_y(one_and_400_zeros + "e-") << false << "";
        QTest::newRow("a leading zero") << with_y("0" + one_and_400_zeros + "e-390") << false << "";
        QTest::newRow("followed by a letter")
            << with_y(one_and_400_zeros + "e-390x") << false << "";
    }
    void numbers_with_a_long_integer_part() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);
        QFETCH(QString, y);
        const auto record = parse_settings_text(std::string_view(bytes.data(), bytes.size()));
        QCOMPARE(record.has_value(), loads);
        if (record) {
            QCOMPARE(qs(::text_form(record->y)), y);
            QCOMPARE(whole_number(record->y), std::nullopt);
            QCOMPARE(std::get<bool>(record->topmost), true);
        }
    }

    // Values keep the type they were written with, even under a known key: 1e2 for topmost stays a
    // double. Keys without a field of their own are kept in file order, here extra and then z.
    void whole_numbers_stay_apart_from_fractional_ones() {
        const auto record = parse_settings_text(
            "{\"x\": 100, \"y\": 100.0, \"topmost\": 1e2, \"extra\": {\"a\": [1]}, \"z\": -1200}");
        QVERIFY(record);
        QCOMPARE(whole_number(record->x), std::optional<std::int64_t>(100));
        QCOMPARE(whole_number(record->y), std::nullopt);
        QCOMPARE(std::get<double>(record->topmost), 100.0);
        QCOMPARE(record->other_keys.size(), 2u);
        QCOMPARE(record->other_keys[0].first, "extra");
        QCOMPARE(qs(::text_form(record->other_keys[0].second)), "{\"a\":[1]}");
        QCOMPARE(whole_number(record->other_keys[1].second), std::optional<std::int64_t>(-1200));
    }

    // A wrong entry costs only itself: the valid days stay, the file loads, the next save
    // writes the cleaned set.
    void rest_days_are_read_data() {
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<RestDays>("rest_days");

        QTest::newRow("no member") << QByteArray() << RestDays{};
        QTest::newRow("the weekend") << QByteArray("[6, 7]") << RestDays{6, 7};
        QTest::newRow("every day")
            << QByteArray("[1,2,3,4,5,6,7]") << RestDays{1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("empty array") << QByteArray("[]") << RestDays{};
        QTest::newRow("unsorted") << QByteArray("[7, 3, 6]") << RestDays{3, 6, 7};
        QTest::newRow("repeated") << QByteArray("[6, 6, 7, 6]") << RestDays{6, 7};
        QTest::newRow("a day as a text") << QByteArray("[\"6\", 7]") << RestDays{7};
        QTest::newRow("a fraction") << QByteArray("[6.5, 7]") << RestDays{7};
        QTest::newRow("a whole value written as a fraction")
            << QByteArray("[6.0, 7]") << RestDays{7};
        QTest::newRow("an exponent") << QByteArray("[6e0, 7]") << RestDays{7};
        QTest::newRow("outside 1 to 7") << QByteArray("[0, 8, -1, -7, 7]") << RestDays{7};
        QTest::newRow("huge numbers") << QByteArray(
                                             "[4294967302, 9223372036854775807, "
                                             "-9223372036854775808, "
                                             "18446744073709551622, 1e300, 7]")
                                      << RestDays{7};
        QTest::newRow("NaN and Infinity")
            << QByteArray("[NaN, Infinity, -Infinity, 7]") << RestDays{7};
        QTest::newRow("null and truth") << QByteArray("[null, true, false, 7]") << RestDays{7};
        QTest::newRow("nested arrays") << QByteArray("[[6], [[7]], 1]") << RestDays{1};
        QTest::newRow("an object inside") << QByteArray("[{\"day\": 6}, 1]") << RestDays{1};
        QTest::newRow("a text, not an array") << QByteArray("\"6,7\"") << RestDays{};
        QTest::newRow("a number, not an array") << QByteArray("6") << RestDays{};
        QTest::newRow("an object, not an array") << QByteArray("{\"6\": 7}") << RestDays{};
        QTest::newRow("null") << QByteArray("null") << RestDays{};
        QTest::newRow("true") << QByteArray("true") << RestDays{};
    }
    void rest_days_are_read() {
        QFETCH(QByteArray, member);
        QFETCH(RestDays, rest_days);
        const QByteArray text = with_rest_days(member);
        const auto record = parse_settings_text(std::string_view(text.data(), text.size()));
        QVERIFY(record);
        QCOMPARE(::rest_days_form(record->rest_days), rest_days);
        QCOMPARE(qs(::text_form(record->monthly_salary)), "8000");
        QCOMPARE(std::get<bool>(record->topmost), true);
        QVERIFY(record->other_keys.empty());
    }

    // After topmost, on one line, ascending; no member at all without rest days.
    void rest_days_are_written_data() {
        QTest::addColumn<RestDays>("rest_days");
        QTest::addColumn<QByteArray>("member");
        QTest::newRow("none") << RestDays{} << QByteArray();
        QTest::newRow("one day") << RestDays{3} << QByteArray("[3]");
        QTest::newRow("the weekend, set Sunday first") << RestDays{7, 6} << QByteArray("[6, 7]");
        QTest::newRow("every day")
            << RestDays{1, 2, 3, 4, 5, 6, 7} << QByteArray("[1, 2, 3, 4, 5, 6, 7]");
    }
    void rest_days_are_written() {
        QFETCH(RestDays, rest_days);
        QFETCH(QByteArray, member);
        SavedSettings settings{"8000", "20", "8:30", "17:30", 0, 0, true};
        settings.rest_days = rest_days;
        QCOMPARE(QByteArray::fromStdString(settings_file_text(settings, "\n")),
                 with_rest_days(member));
        QCOMPARE(QByteArray::fromStdString(settings_file_text(settings, "\r\n")),
                 with_rest_days(member).replace("\n", "\r\n"));
    }

    // Every set of weekdays reads back as itself, and as the value the merge expects of it.
    void every_set_of_rest_days_reads_back() {
        for (int bits = 0; bits < 128; ++bits) {
            SavedSettings settings{"8000", "20", "8:30", "17:30", 0, 0, true};
            for (int day = RestDays::MONDAY; day <= RestDays::SUNDAY; ++day) {
                settings.rest_days.set(day, (bits >> (day - 1) & 1) != 0);
            }
            const auto record = parse_settings_text(settings_file_text(settings, "\n"));
            QVERIFY(record);
            QCOMPARE(::rest_days_form(record->rest_days), settings.rest_days);
            QVERIFY(same_value(record->rest_days, record_of(settings).rest_days));
        }
    }

    // Builds the values directly, without the reader. Doubles always show a point or an exponent;
    // they are positional from 0.0001 up to just below 1e16 and scientific outside that, with at
    // least two exponent digits, as in 1e-05.
    void text_form_data() {
        QTest::addColumn<SettingValue>("value");
        QTest::addColumn<QString>("text");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("text untrimmed") << SettingValue(std::string(" 9:00 ")) << " 9:00 ";
        QTest::newRow("whole") << SettingValue(std::int64_t{12000}) << "12000";
        QTest::newRow("negative whole") << SettingValue(std::int64_t{-1200}) << "-1200";
        QTest::newRow("21.75") << SettingValue(21.75) << "21.75";
        QTest::newRow("12000.0") << SettingValue(12000.0) << "12000.0";
        QTest::newRow("0.1") << SettingValue(0.1) << "0.1";
        QTest::newRow("zero") << SettingValue(0.0) << "0.0";
        QTest::newRow("negative zero") << SettingValue(-0.0) << "-0.0";
        QTest::newRow("0.0001 is positional") << SettingValue(0.0001) << "0.0001";
        QTest::newRow("0.00001 is scientific") << SettingValue(0.00001) << "1e-05";
        QTest::newRow("1.5e-07") << SettingValue(1.5e-7) << "1.5e-07";
        // Doubles of this size are 2 apart, so this is the last one below 1e16 and pins the switch
        // to scientific form from below.
        QTest::newRow("just below 1e16")
            << SettingValue(9999999999999998.0) << "9999999999999998.0";
        QTest::newRow("1e16 is scientific") << SettingValue(1e16) << "1e+16";
        QTest::newRow("1.2345e+300") << SettingValue(1.2345e300) << "1.2345e+300";
        QTest::newRow("-2.5e-300") << SettingValue(-2.5e-300) << "-2.5e-300";
        QTest::newRow("infinity") << SettingValue(inf) << "inf";
        QTest::newRow("minus infinity") << SettingValue(-inf) << "-inf";
        QTest::newRow("not a number") << SettingValue(std::nan("")) << "nan";
        QTest::newRow("null") << SettingValue(nullptr) << "null";
        QTest::newRow("true") << SettingValue(true) << "true";
        QTest::newRow("false") << SettingValue(false) << "false";
        QTest::newRow("array") << SettingValue(JsonComposite{"[]", true}) << "[]";
        QTest::newRow("object") << SettingValue(JsonComposite{"{\"a\":1}", false}) << "{\"a\":1}";
    }
    // The leading :: is needed here and in counts_as_on: inside the class the bare name would find
    // the test slot instead of the function under test.
    void text_form() {
        QFETCH(SettingValue, value);
        QFETCH(QString, text);
        QCOMPARE(qs(::text_form(value)), text);
    }

    // Values that are no text or finite number must show the error state, never a figure.
    void texts_of_other_values_fail_validation_data() {
        QTest::addColumn<SettingValue>("value");
        QTest::newRow("null") << SettingValue(nullptr);
        QTest::newRow("true") << SettingValue(true);
        QTest::newRow("false") << SettingValue(false);
        QTest::newRow("array") << SettingValue(JsonComposite{"[1]", false});
        QTest::newRow("object") << SettingValue(JsonComposite{"{}", true});
        // Common number parsers such as strtod accept the words nan and inf, so the text forms of
        // these two values are the ones most likely to slip through as figures.
        QTest::newRow("nan") << SettingValue(std::nan(""));
        QTest::newRow("inf") << SettingValue(std::numeric_limits<double>::infinity());
    }
    void texts_of_other_values_fail_validation() {
        QFETCH(SettingValue, value);
        const std::string text = ::text_form(value);
        QVERIFY(!parse_salary_text(text));
        QVERIFY(!parse_workdays_text(text));
        QVERIFY(!parse_clock(text));
    }

    // The values include the smallest and largest positive doubles and 1/3, which has no short
    // decimal form. Several show in scientific form, so parse_workdays_text has to accept that
    // notation too.
    void fractional_texts_read_back_as_the_same_double() {
        for (const double value : {21.75, 0.1, 1.0 / 3.0, 12000.0, 1e16, 1e-05, 5e-324,
                                   1.7976931348623157e308, 123456.789e10}) {
            const auto parsed = parse_workdays_text(::text_form(SettingValue(value)));
            QVERIFY(parsed);
            QCOMPARE(*parsed, value);
        }
    }

    // Null, zero and anything empty count as off, and the other values here as on. The text
    // "false" is on because only its being non-empty matters. The second part of JsonComposite is
    // true in the rows with an empty array or object.
    void counts_as_on_data() {
        QTest::addColumn<SettingValue>("value");
        QTest::addColumn<bool>("on");
        QTest::newRow("true") << SettingValue(true) << true;
        QTest::newRow("false") << SettingValue(false) << false;
        QTest::newRow("null") << SettingValue(nullptr) << false;
        QTest::newRow("0") << SettingValue(std::int64_t{0}) << false;
        QTest::newRow("0.0") << SettingValue(0.0) << false;
        QTest::newRow("2") << SettingValue(std::int64_t{2}) << true;
        QTest::newRow("-0.5") << SettingValue(-0.5) << true;
        QTest::newRow("empty text") << SettingValue(std::string()) << false;
        QTest::newRow("text false") << SettingValue(std::string("false")) << true;
        QTest::newRow("empty array") << SettingValue(JsonComposite{"[]", true}) << false;
        QTest::newRow("array") << SettingValue(JsonComposite{"[0]", false}) << true;
        QTest::newRow("empty object") << SettingValue(JsonComposite{"{}", true}) << false;
    }
    void counts_as_on() {
        QFETCH(SettingValue, value);
        QFETCH(bool, on);
        QCOMPARE(::counts_as_on(value), on);
    }

    void locations_follow_appdata_else_home_data() {
        QTest::addColumn<QByteArray>("appdata");  // "unset" for no variable at all
        QTest::addColumn<QString>("root");
        QTest::newRow("set") << QByteArray("/tmp/roaming") << "/tmp/roaming";
        QTest::newRow("unset") << QByteArray("unset") << QDir::homePath();
        // Taking the empty value literally would put the settings folder at the top of the file
        // system.
        QTest::newRow("empty counts as unset") << QByteArray("") << QDir::homePath();
    }
    void locations_follow_appdata_else_home() {
        QFETCH(QByteArray, appdata);
        QFETCH(QString, root);
        // The environment must be set before from_environment is called. It is not restored
        // afterwards, so a later test should name its folder through SettingsLocations::under, as
        // the save test does.
        if (appdata == "unset") {
            qunsetenv("APPDATA");
        } else {
            qputenv("APPDATA", appdata);
        }
        const SettingsLocations locations = SettingsLocations::from_environment();
        QCOMPARE(locations.CONFIG_ROOT, root);
        QCOMPARE(locations.CONFIG_DIR, root + "/Goldmere");
        QCOMPARE(locations.CONFIG_FILE, root + "/Goldmere/settings.json");
        QCOMPARE(locations.LEGACY_CONFIG_FILES[0], root + "/Pursewell/settings.json");
        QCOMPARE(locations.LEGACY_CONFIG_FILES[1], root + "/Coinhaven/settings.json");
    }

    void file_text_is_exact() {
        const SavedSettings example{"12,000", "21.75", "22:00", "06:00", 1500, 60, true};
        const std::string lf = settings_file_text(example, "\n");
        QCOMPARE(qs(lf),
                 "{\n"
                 "  \"monthly_salary\": \"12,000\",\n"
                 "  \"workdays\": \"21.75\",\n"
                 "  \"start_time\": \"22:00\",\n"
                 "  \"end_time\": \"06:00\",\n"
                 "  \"x\": 1500,\n"
                 "  \"y\": 60,\n"
                 "  \"topmost\": true\n"
                 "}");
        // The text has nine lines and no line end after the last brace, so eight line ends. Each
        // grows by one byte with "\r\n": 146 + 8 = 154.
        QCOMPARE(lf.size(), 146u);
        QCOMPARE(settings_file_text(example, "\r\n").size(), 154u);
    }

    // The file on disk, byte for byte, with this system's line ends: 154 bytes on Windows.
    void a_save_writes_the_native_text() {
        QTemporaryDir root;
        const auto locations = SettingsLocations::under(root.path());
        QVERIFY(save_folders_and_file(locations,
                                      {"12,000", "21.75", "22:00", "06:00", 1500, 60, true}));
        QFile file(locations.CONFIG_FILE);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray windows_text =
            "{\r\n"
            "  \"monthly_salary\": \"12,000\",\r\n"
            "  \"workdays\": \"21.75\",\r\n"
            "  \"start_time\": \"22:00\",\r\n"
            "  \"end_time\": \"06:00\",\r\n"
            "  \"x\": 1500,\r\n"
            "  \"y\": 60,\r\n"
            "  \"topmost\": true\r\n"
            "}";
        const bool windows = NATIVE_LINE_END == "\r\n";
        QCOMPARE(file.readAll(),
                 windows ? windows_text : QByteArray(windows_text).replace("\r\n", "\n"));
        QCOMPARE(file.size(), windows ? 154 : 146);
    }

    void file_text_escapes_only_what_json_needs() {
        const SavedSettings odd{
            "a\"b\\c", "\b\t\n\f\r", std::string("\x01\x1f\x7f", 3), "一万\xE2\x80\xA8", -1200,
            -5,        false};
        const std::string text = settings_file_text(odd, "\n");
        QVERIFY(text.find("\"monthly_salary\": \"a\\\"b\\\\c\",") != std::string::npos);
        QVERIFY(text.find("\"workdays\": \"\\b\\t\\n\\f\\r\",") != std::string::npos);
        QVERIFY(text.find("\"start_time\": \"\\u0001\\u001f\x7f\",") != std::string::npos);
        QVERIFY(text.find("\"end_time\": \"一万\xE2\x80\xA8\",") != std::string::npos);
        QVERIFY(text.find("\"x\": -1200,\n  \"y\": -5,\n  \"topmost\": false\n}") !=
                std::string::npos);
        // What is written reads back as the same texts.
        const auto record = parse_settings_text(text);
        QVERIFY(record);
        // std::get throws if the value came back as another type, so these lines check that the
        // fields are still texts as well as what they say.
        QCOMPARE(std::get<std::string>(record->monthly_salary), odd.monthly_salary);
        QCOMPARE(std::get<std::string>(record->workdays), odd.workdays);
        QCOMPARE(std::get<std::string>(record->start_time), odd.start_time);
        QCOMPARE(std::get<std::string>(record->end_time), odd.end_time);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included after
// the class because its code needs the full definition.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settings_file.moc"
