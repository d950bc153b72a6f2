// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// daygild.exe as Windows reads it: the version information that Explorer shows under
// Properties > Details, read back through the system's own version functions, and the PE header
// with no build time in it and with ASLR, high-entropy ASLR and DEP on.
#include <windows.h>

#include <QFile>
#include <QTest>

namespace {

// The value of one string of the version information, in the language it names first.
QString version_string(const QByteArray &information, const QString &name) {
    void *translation = nullptr;
    UINT size = 0;
    // The query hands back a pointer into information, not a copy. One translation entry is two
    // 16-bit words, so fewer than 4 bytes would leave language[1] below outside the entry.
    if (!VerQueryValueW(information.constData(), L"\\VarFileInfo\\Translation", &translation,
                        &size) ||
        size < 4) {
        // A bracketed text instead of an error: the caller's comparison then fails and prints
        // which lookup found nothing.
        return QStringLiteral("(no translation)");
    }
    const auto *language = static_cast<const WORD *>(translation);
    // Language first, then code page, each padded to four hex digits because together they name
    // one block: 0x0409 and 0x04b0 give \StringFileInfo\040904b0\ProductName.
    const QString path = QStringLiteral("\\StringFileInfo\\%1%2\\%3")
                             .arg(language[0], 4, 16, QLatin1Char('0'))
                             .arg(language[1], 4, 16, QLatin1Char('0'))
                             .arg(name);
    void *value = nullptr;
    if (!VerQueryValueW(information.constData(), reinterpret_cast<LPCWSTR>(path.utf16()), &value,
                        &size)) {
        return QStringLiteral("(missing)");
    }
    // Reads up to the terminating null and copies, so the result may outlive information.
    return QString::fromWCharArray(static_cast<const wchar_t *>(value));
}

// Copies the bytes out, since an offset in the file need not be aligned for Number. A read that
// does not fit whole gives 0: in 64 bytes, a quint32 at 60 is read, one at 61 is not.
template <class Number>
Number read_at(const QByteArray &bytes, qsizetype offset) {
    Number number{};
    if (offset >= 0 && offset + qsizetype(sizeof number) <= bytes.size()) {
        memcpy(&number, bytes.constData() + offset, sizeof number);
    }
    return number;
}

}  // namespace

// Each test reads the program at DAYGILD_EXE afresh, so the tests share no state and need no
// order.
class TestVersionResource : public QObject {
    Q_OBJECT

    // The version information as Windows gives it out; empty when there is none.
    static QByteArray version_information() {
        const std::wstring program = QString(DAYGILD_EXE).toStdWString();
        DWORD handle = 0;
        // The size is 0 when the program has no version information or cannot be read, which makes
        // the array empty and ends in the early return.
        QByteArray information(int(GetFileVersionInfoSizeW(program.c_str(), &handle)), '\0');
        if (information.isEmpty() ||
            !GetFileVersionInfoW(program.c_str(), 0, DWORD(information.size()),
                                 information.data())) {
            return {};
        }
        return information;
    }

  private slots:
    void the_fixed_part_has_the_version() {
        const QByteArray information = version_information();
        QVERIFY2(!information.isEmpty(), "daygild.exe has no version information");
        VS_FIXEDFILEINFO *fixed = nullptr;
        UINT size = 0;
        QVERIFY(VerQueryValueW(information.constData(), L"\\", reinterpret_cast<void **>(&fixed),
                               &size));
        QCOMPARE(fixed->dwSignature, DWORD(0xFEEF04BD));
        // Two 16-bit halves per number: version 1.2.3 gives high 0x00010002 and low 0x00030000, so
        // the fourth part must be 0.
        const DWORD high = DWORD(DAYGILD_VERSION_MAJOR) << 16 | DAYGILD_VERSION_MINOR;
        const DWORD low = DWORD(DAYGILD_VERSION_PATCH) << 16;
        QCOMPARE(fixed->dwFileVersionMS, high);
        QCOMPARE(fixed->dwFileVersionLS, low);
        QCOMPARE(fixed->dwProductVersionMS, high);
        QCOMPARE(fixed->dwProductVersionLS, low);
        QCOMPARE(fixed->dwFileType, DWORD(VFT_APP));
    }

    void the_details_read_as_explorer_shows_them_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("ProductName") << "ProductName"
                                     << "Daygild";
        QTest::newRow("FileDescription") << "FileDescription" << QStringLiteral("日进斗金");
        QTest::newRow("FileVersion") << "FileVersion" << DAYGILD_VERSION;
        QTest::newRow("ProductVersion") << "ProductVersion" << DAYGILD_VERSION;
        QTest::newRow("OriginalFilename") << "OriginalFilename"
                                          << "daygild.exe";
        QTest::newRow("LegalCopyright")
            << "LegalCopyright"
            << QStringLiteral("Copyright © 2026 The Daygild developers. MIT License.");
    }
    void the_details_read_as_explorer_shows_them() {
        QFETCH(QString, name);
        QFETCH(QString, value);
        const QByteArray information = version_information();
        QVERIFY2(!information.isEmpty(), "daygild.exe has no version information");
        QCOMPARE(version_string(information, name), value);
    }

    // Offsets of the PE32+ format: the COFF header follows the "PE\0\0" signature, the optional
    // header follows the COFF header's 20 bytes.
    void the_header_has_no_build_time_and_keeps_its_protections() {
        QFile file(QStringLiteral(DAYGILD_EXE));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
        const QByteArray bytes = file.readAll();
        // A file too short for this field gives 0, and the signature check then fails at offset 0,
        // ending the test.
        const auto pe = read_at<quint32>(bytes, 0x3c);
        QCOMPARE(read_at<quint32>(bytes, pe), quint32(0x00004550));  // "PE\0\0"
        // A 0 could also come from a file cut off here, but the PE32+ check further on would then
        // fail.
        QCOMPARE(read_at<quint32>(bytes, pe + 4 + 4), quint32(0));   // TimeDateStamp
        const qsizetype optional = pe + 4 + 20;
        QCOMPARE(read_at<quint16>(bytes, optional), quint16(0x20b));  // PE32+
        // With pe at 256 the optional header starts at 280 and this field is read at 350.
        const auto characteristics = read_at<quint16>(bytes, optional + 70);
        const quint16 protections = IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA |
                                    IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE |
                                    IMAGE_DLLCHARACTERISTICS_NX_COMPAT;
        // 0x20, 0x40 and 0x100 together.
        QCOMPARE(protections, quint16(0x160));
        // Masked, so that other flags may be set: 0x8160 passes, while 0x8140 leaves 0x140 and
        // fails. The cast undoes the promotion to int, as QCOMPARE wants both sides of one type.
        QCOMPARE(quint16(characteristics & protections), protections);
    }
};

QTEST_GUILESS_MAIN(TestVersionResource)
#include "tst_version_resource.moc"
