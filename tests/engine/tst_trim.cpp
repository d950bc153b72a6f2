// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QtTest>

#include "engine/trim.h"

namespace {

QByteArray utf8_of(char32_t code) {
    // Encodes one code point, which takes one to three bytes for the codes used here: U+0085, for
    // example, becomes C2 85.
    return QString::fromUcs4(&code, 1).toUtf8();
}

QByteArray trimmed(const QByteArray &text) {
    const std::string_view result = trim(std::string_view(text.constData(), text.size()));
    // The view may end in the middle of the original text, so the copy goes by its size and not by
    // a null character.
    return QByteArray(result.data(), static_cast<qsizetype>(result.size()));
}

}  // namespace

// One table tests trim with single code points on both sides of a text, the other with whole byte
// strings, including invalid UTF-8, where white space may be removed only if it is a complete,
// well-formed character.
class TestTrim : public QObject {
    Q_OBJECT

  private slots:
    void removes_exactly_the_white_space_set_data();
    void removes_exactly_the_white_space_set();
    void keeps_the_inside_and_invalid_bytes_data();
    void keeps_the_inside_and_invalid_bytes();
};

void TestTrim::removes_exactly_the_white_space_set_data() {
    QTest::addColumn<uint>("code");
    QTest::addColumn<bool>("white");

    // The run from U+2000 to U+200A is sampled at both ends and in the middle.
    const uint white[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x1C,   0x1D,
                          0x1E,   0x1F,   0x20,   0x85,   0xA0,   0x1680, 0x2000,
                          0x2005, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    for (const uint code : white) {
        QTest::addRow("U+%04X", code) << code << true;
    }
    // Neighbours of the set and look-alikes that are not white space.
    const uint other[] = {0x08,   0x0E,   0x1B,   0x21,   0x84,   0x86,   0x9F,   0xA1,
                          0x180E, 0x200B, 0x2027, 0x202A, 0x205E, 0x2060, 0x3001, 0xFEFF};
    for (const uint code : other) {
        QTest::addRow("U+%04X", code) << code << false;
    }
}

void TestTrim::removes_exactly_the_white_space_set() {
    QFETCH(uint, code);
    QFETCH(bool, white);

    const QByteArray space = utf8_of(code);
    // Two in front and one behind, so trimming has to repeat and has to work at both ends.
    const QByteArray text = space + space + "9:00" + space;
    QCOMPARE(trimmed(text), white ? QByteArray("9:00") : text);
}

void TestTrim::keeps_the_inside_and_invalid_bytes_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("only white space") << QByteArray(" \t\u3000 ") << QByteArray();
    QTest::newRow("inside untouched")
        << QByteArray(" 1 000\u3000元 ") << QByteArray("1 000\u3000元");
    QTest::newRow("mixed ends") << QByteArray("\u3000\t\u00a0x\u2028\r\n") << QByteArray("x");
    // A0 is the second byte of U+00A0 (C2 A0). Alone it is no character, so a trim that looks at
    // single bytes would wrongly remove it.
    QTest::newRow("lone continuation byte") << QByteArray("\xA0x\xA0") << QByteArray("\xA0x\xA0");
    // C0 A0 would decode to a plain space in a two-byte form that UTF-8 forbids, so it has to
    // stay.
    QTest::newRow("overlong space")
        << QByteArray("\xC0\xA0x\xC0\xA0") << QByteArray("\xC0\xA0x\xC0\xA0");
    // E3 80 is the start of the ideographic space E3 80 80, with the last byte cut off.
    QTest::newRow("truncated ideographic space")
        << QByteArray("\xE3\x80x\xE3\x80") << QByteArray("\xE3\x80x\xE3\x80");
    // The valid space goes, and trimming then stops at the invalid byte.
    QTest::newRow("space behind an invalid byte")
        << QByteArray("\xFFx\xFF ") << QByteArray("\xFFx\xFF");
    // Read from the end, E3 80 80 has to be taken as a character of its own and not joined to the
    // F0 before it.
    QTest::newRow("stray lead before a space") << QByteArray("x\xF0\u3000") << QByteArray("x\xF0");
}

void TestTrim::keeps_the_inside_and_invalid_bytes() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);

    QCOMPARE(trimmed(text), expected);
}

QTEST_APPLESS_MAIN(TestTrim)
#include "tst_trim.moc"
