// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QtTest>

#include <bit>
#include <limits>

#include "engine/number_text.h"

namespace {

// Exact comparison: the nearest double is required, and 0 must keep its sign.
quint64 bits(double value) {
    // QCOMPARE on two doubles is a fuzzy comparison and 0.0 == -0.0 holds, so the values are
    // compared as integers instead.
    return std::bit_cast<quint64>(value);
}

// The order here is the order in which add_valid and add_invalid stream their values.
void add_columns() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
}

void add_valid(const char *text, double value) {
    QTest::newRow(text) << text << true << value;
}

void add_invalid(const char *text) {
    // A row needs a readable name, so the empty text gets one. The 0.0 just fills the column:
    // check_parse skips the value when the row is not valid.
    QTest::newRow(*text ? text : "empty") << text << false << 0.0;
}

using Parser = std::optional<double> (*)(std::string_view);

// Shared by the three test slots, as QFETCH reads the current row from any function a slot calls.
// A failed QCOMPARE returns from this helper alone, so a slot should do nothing after calling it.
void check_parse(Parser parse) {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);

    // The temporary string lives until the end of this statement, long enough for the view passed
    // to the parser; the result holds a plain double.
    const auto parsed = parse(text.toStdString());
    QCOMPARE(parsed.has_value(), valid);
    if (valid) {
        QCOMPARE(bits(*parsed), bits(value));
    }
}

}  // namespace

// The three parsers share one table layout. parse_number takes the bare grammar, the salary parser
// also accepts commas and surrounding white space, and the workdays parser accepts the white space
// but no commas.
class TestNumberText : public QObject {
    Q_OBJECT

  private slots:
    void number_grammar_data();
    void number_grammar();
    void salary_text_data();
    void salary_text();
    void workdays_text_data();
    void workdays_text();
};

void TestNumberText::number_grammar_data() {
    add_columns();
    add_valid("10000", 10000);
    add_valid("21.75", 21.75);
    add_valid("+5", 5);
    add_valid("-5", -5);
    add_valid("007", 7);
    add_valid(".5", 0.5);
    add_valid("5.", 5);
    add_valid("1e3", 1000);
    add_valid("1E+3", 1000);
    add_valid("1e-3", 0.001);
    add_valid("2.675", 2.675);
    add_valid("9007199254740993", 9007199254740992.0);  // a tie, to even
    // The range is judged on the whole value, not on the exponent: 1e-10 times 1e318 is 1e308,
    // which fits.
    add_valid("0.0000000001e318", 1e308);
    add_valid("2e-320", 2e-320);
    // Just above half of the smallest denormal, so it rounds up to it; 2e-324 below lies under
    // that half and becomes 0.
    add_valid("2.4703282292062328e-324", std::numeric_limits<double>::denorm_min());
    // Too small for a double: 0, with the sign kept.
    add_valid("1E-400", 0.0);
    add_valid("-1e-400", -0.0);
    add_valid("2e-324", 0.0);
    add_valid("1000e-330", 0.0);
    add_valid("1e-99999999999999999999999", 0.0);
    // Zero digits stay 0 whatever the exponent, even one too long for an integer type.
    add_valid("0e99999999999999999999999", 0.0);
    // Too large for a double.
    add_invalid("1e400");
    add_invalid("-1e400");
    add_invalid("1.7976931348623159e308");
    add_invalid("0.001e312");
    add_invalid("1e99999999999999999999999");
    add_invalid("");
    add_invalid(".");
    add_invalid("-");
    add_invalid("1e");
    add_invalid("1e+");
    add_invalid("e5");
    add_invalid("+-5");
    add_invalid("--5");
    add_invalid("1.2.3");
    add_invalid("1e5.0");
    add_invalid("0x10");
    add_invalid("1_000");
    add_invalid("1 000");
    add_invalid("12000元");
    add_invalid("inf");
    add_invalid("-Infinity");
    add_invalid("nan");
    add_invalid("NaN");
    add_invalid("\uff11\uff10\uff10\uff10\uff10");
    add_invalid(" 5");
}

void TestNumberText::number_grammar() {
    check_parse(parse_number);
}

void TestNumberText::salary_text_data() {
    add_columns();
    add_valid("10,000", 10000);
    // Commas are dropped wherever they stand, with no check of the grouping.
    add_valid("1,0,0,0,0", 10000);
    add_valid("1,000.5", 1000.5);
    add_valid(" 10000 ", 10000);
    add_valid("\t10000\t", 10000);
    add_valid("\u300010000\u3000", 10000);
    // Passes only if white space is trimmed after the commas are gone; trimmed first, the text
    // would keep its inner spaces and be refused.
    add_valid(", 10000 ,", 10000);
    add_invalid("10\uff0c000");
    add_invalid(",,,");
    add_invalid("");
    add_invalid("1 000");
    add_invalid("\u00a510000");
}

void TestNumberText::salary_text() {
    check_parse(parse_salary_text);
}

void TestNumberText::workdays_text_data() {
    add_columns();
    add_valid("21.75", 21.75);
    add_valid("\u300021.75\t", 21.75);
    // Refused, not dropped as in a salary, since dropping the comma would turn 21,75 into 2175
    // days.
    add_invalid("21,75");
    add_invalid("");
}

void TestNumberText::workdays_text() {
    check_parse(parse_workdays_text);
}

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_number_text.moc"
