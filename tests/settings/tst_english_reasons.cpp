// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// A failed save says why on standard error in one language, English, whatever the locale and
// the catalogue of Qt's texts the program loads (Qt's Chinese one, into which Qt's own words for
// some errors are translated): the system's words in the C locale.
//
// Each save runs in a forked child that sets the locale and loads the catalogue as the program
// does, as "nobody" when the test runs as root (root may read and write anything), and hands the
// reason back through a pipe.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "file_size_limit_posix.h"
#include "running_copy.h"
#include "save_checks.h"
#include "saved_texts.h"
#include "saving_user.h"
#include "test_files.h"
#include "window/qt_translations.h"

namespace {

constexpr int CHILD_WAIT_MS = 30000;

// How the settings stand before the save, as the saving user meets them.
enum class Trouble {
    unreadable_file,
    full_disk_for_the_copy,
    full_disk_for_the_save,
    read_only_folder
};

// Lays out the trouble under `root` for `user`; false when this test cannot make it here.
bool lay_out(Trouble trouble, const QTemporaryDir &root, const SettingsLocations &locations,
             const SavingUser &user) {
    const auto mode = [](const QString &path, mode_t bits) {
        return ::chmod(QFile::encodeName(path).constData(), bits) == 0;
    };
    const bool ready = mode(root.path(), 0755);
    switch (trouble) {
        case Trouble::unreadable_file:
            write_file(locations.CONFIG_FILE, file_text(small_settings()));
            return ready && user.own(locations.CONFIG_DIR, 0755) &&
                   user.own(locations.CONFIG_FILE, 0200);
        case Trouble::full_disk_for_the_copy:
            // A file of root's that nobody may read but not write: the system's protected hard
            // links refuse nobody a second name of it, so the copy is one of the bytes, for which
            // the disk has no room.
            write_file(locations.CONFIG_FILE, file_text(small_settings()).replace("true", "true,"));
            return ready && ::geteuid() == 0 &&
                   read_file("/proc/sys/fs/protected_hardlinks").trimmed() == "1" &&
                   mode(locations.CONFIG_FILE, 0644) && user.own(locations.CONFIG_DIR, 0755);
        case Trouble::full_disk_for_the_save:
            // The new file does not fit under the child's file-size limit.
            return ready && QDir().mkpath(locations.CONFIG_DIR) &&
                   user.own(locations.CONFIG_DIR, 0755);
        case Trouble::read_only_folder:
            return ready && QDir().mkpath(locations.CONFIG_ROOT) &&
                   user.own(locations.CONFIG_ROOT, 0555);
    }
    return false;
}

// What Qt itself warned of in the child, which goes to standard error too.
QByteArray qt_warnings;

void keep_warning(QtMsgType, const QMessageLogContext &, const QString &message) {
    qt_warnings += "\nQt warned: " + message.toUtf8();
}

// The reason the save gives in a child that is `user`, under `lang`, with Qt's Chinese catalogue
// loaded, followed by anything Qt warned of; or a text starting with "broken:".
QByteArray reason_in_child(const SavingUser &user, const QByteArray &lang,
                           const QString &locale_path, const SettingsLocations &locations) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) {
        return "broken: no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        ::setenv("LANG", lang.constData(), 1);
        ::unsetenv("LANGUAGE");
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        if (!locale_path.isEmpty()) {
            ::setenv("LOCPATH", QFile::encodeName(locale_path).constData(), 1);
        }
        std::setlocale(LC_ALL, "");
        install_qt_translations();
        qInstallMessageHandler(keep_warning);
        if (!user.become()) {
            ::_exit(2);
        }
        const FileSizeLimit full_disk(100);
        RunningCopy running(locations);
        running.shown = next_settings();
        const SaveResult saved = running.save();
        const QByteArray reason =
            (saved ? QByteArray("saved") : saved.reason().toUtf8()) + qt_warnings;
        const bool told = ::write(pipe_ends[1], reason.constData(), reason.size()) == reason.size();
        ::_exit(told ? 0 : 2);
    }
    ::close(pipe_ends[1]);
    if (child < 0) {
        ::close(pipe_ends[0]);
        return "broken: no child";
    }
    int status = 0;
    for (int waited = 0; ::waitpid(child, &status, WNOHANG) == 0; waited += 10) {
        if (waited > CHILD_WAIT_MS) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ::close(pipe_ends[0]);
            return "broken: the child did not end";
        }
        QThread::msleep(10);
    }
    QByteArray reason;
    char piece[256];
    for (ssize_t got = 0; (got = ::read(pipe_ends[0], piece, sizeof piece)) > 0;) {
        reason.append(piece, got);
    }
    ::close(pipe_ends[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? reason : "broken: " + reason;
}

bool is_ascii(const QByteArray &text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

Q_DECLARE_METATYPE(Trouble)

class TestEnglishReasons : public QObject {
    Q_OBJECT

    QTemporaryDir locales;
    QString chinese_locale_path;  // where this test compiled zh_CN.UTF-8, or empty

  private slots:
    // glibc says its errors in Chinese too under a Chinese locale, which Debian compiles only on
    // request: compiled here for this test alone (localedef, from the locales package).
    void initTestCase() {
        QVERIFY(locales.isValid());
        const int compiled = QProcess::execute(
            "localedef", {"-i", "zh_CN", "-f", "UTF-8", locales.filePath("zh_CN.UTF-8")});
        if (compiled == 0) {
            chinese_locale_path = locales.path();
        } else {
            qWarning("localedef could not compile zh_CN.UTF-8: only Qt's catalogue is Chinese");
        }
    }

    void a_reason_is_english_data() {
        QTest::addColumn<Trouble>("trouble");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QByteArray>("reason");
        for (const QByteArray lang : {"C", "zh_CN.UTF-8"}) {
            QTest::addRow("a file it may not read, LANG=%s", lang.constData())
                << Trouble::unreadable_file << lang
                << QByteArray("could not be read: Permission denied");
            QTest::addRow("a full disk for the copy of an unusable file, LANG=%s", lang.constData())
                << Trouble::full_disk_for_the_copy << lang
                << QByteArray("not usable, and no copy of it could be kept: File too large");
            QTest::addRow("a full disk for the save, LANG=%s", lang.constData())
                << Trouble::full_disk_for_the_save << lang << QByteArray("File too large");
            QTest::addRow("a read-only folder, LANG=%s", lang.constData())
                << Trouble::read_only_folder << lang << QByteArray("Permission denied");
        }
    }

    void a_reason_is_english() {
        QFETCH(Trouble, trouble);
        QFETCH(QByteArray, lang);
        QFETCH(QByteArray, reason);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const SettingsLocations locations = SettingsLocations::under(root.path());
        const SavingUser user = SavingUser::for_saving();
        if (!lay_out(trouble, root, locations, user)) {
            QSKIP("needs root and protected hard links (fs.protected_hardlinks) for this row");
        }
        const QByteArray said =
            reason_in_child(user, lang, lang == "C" ? QString() : chinese_locale_path, locations);
        QVERIFY2(is_ascii(said), said.constData());
        QCOMPARE(said, reason);
    }
};

QTEST_GUILESS_MAIN(TestEnglishReasons)
#include "tst_english_reasons.moc"
