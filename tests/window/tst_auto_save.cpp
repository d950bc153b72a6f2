// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "native_text.h"
#include "widget_parts.h"
#include "widget_test_main.h"
#include "window/coinhaven.h"
#include "window/text_variable.h"
#include "window/title_button.h"

namespace {

// A settings root of the test's own, standing in for APPDATA.
class SettingsFolder {
  public:
    SettingsLocations locations() const { return SettingsLocations::under(_root.path()); }

    // Makes the parent folder first and replaces a file that is already there. A failed QVERIFY
    // fails the test but returns only from put(), so the caller still runs on.
    void put(const QString &relative, const QByteArray &bytes) const {
        const QString path = _root.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing file reads as empty, so a test can poll for content before the file exists; has()
    // tells the two cases apart.
    QByteArray read(const QString &relative) const {
        QFile file(_root.filePath(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool has(const QString &relative) const { return QFileInfo::exists(_root.filePath(relative)); }
    void remove(const QString &relative) const { QFile::remove(_root.filePath(relative)); }

  private:
    QTemporaryDir _root;
};

// Paths below the test's root, in the order in which the widget tries them.
const QString CURRENT = "Goldmere/settings.json";
const QString LEGACY_1 = "Pursewell/settings.json";
const QString LEGACY_2 = "Coinhaven/settings.json";
// Where the widget keeps an unusable settings file, at the moment its tests start it.
const QString KEPT_COPY = "Goldmere/settings.unreadable-20261214-120000.json";

// Watches for writes of the settings file: each one is recorded with its time and taken away,
// so that a second write shows up as a file of its own.
struct WriteLog {
    const SettingsFolder &folder;
    QElapsedTimer clock;
    QList<qint64> times;
    QList<QByteArray> contents;

    explicit WriteLog(const SettingsFolder &f) : folder(f) { clock.start(); }

    // Runs the event loop in steps of about 5 ms and looks after each. Time between edits has to
    // be spent here and not in a plain qWait, or two writes would leave a single file and count as
    // one.
    void watch_for(int milliseconds) {
        const qint64 until = clock.elapsed() + milliseconds;
        while (clock.elapsed() < until) {
            QTest::qWait(5);
            if (folder.has(CURRENT)) {
                times << clock.elapsed();
                contents << folder.read(CURRENT);
                folder.remove(CURRENT);
            }
        }
    }
};

}  // namespace

// A test puts its files in place before start_widget(), as they are read while the widget starts.
// An edit is saved 400 ms later, a close at once; the tests that expect no write therefore wait
// longer than 400 ms before they look.
class TestAutoSave : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsFolder> folder;
    QPointer<Coinhaven> widget;

    void start_widget() {
        // The clock stands still at this moment, which gives the kept copy its name:
        // 20261214-120000 in KEPT_COPY.
        const Moment noon = make_moment(2026, 12, 14, 12, 0);
        widget = new Coinhaven(folder->locations(), [noon] { return noon; });
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
    }

  private slots:
    void init() { folder = std::make_unique<SettingsFolder>(); }
    // After a close the widget may have deleted itself already; the QPointer is null then, and the
    // delete does nothing.
    void cleanup() { delete widget; }

    void starting_with_no_file_shows_the_defaults_and_writes_nothing() {
        start_widget();
        QCOMPARE(part<TextVariable>(widget, "salary_var")->value(), "10000");
        QCOMPARE(part<TextVariable>(widget, "workdays_var")->value(), "21.75");
        QCOMPARE(part<TextVariable>(widget, "start_var")->value(), "09:00");
        QCOMPARE(part<TextVariable>(widget, "end_var")->value(), "18:00");
        QTest::qWait(700);
        QVERIFY(!folder->has(CURRENT));
    }

    void the_first_usable_candidate_wins_data() {
        QTest::addColumn<QByteArray>("current");
        QTest::addColumn<QByteArray>("legacy_1");
        QTest::addColumn<QString>("salary");
        const QByteArray legacy = "{\"monthly_salary\": \"111\"}";
        // An object without keys is still usable: the missing salary takes its default, 10000, and
        // the legacy 111 is not consulted.
        QTest::newRow("empty object stops the search") << QByteArray("{}") << legacy << "10000";
        // A number is accepted as well as a string, and shows as the text "12000".
        QTest::newRow("values of the current file")
            << QByteArray("{\"monthly_salary\": 12000, \"workdays\": 21.75}") << legacy << "12000";
        QTest::newRow("no current file") << QByteArray() << legacy << "111";
        QTest::newRow("array") << QByteArray("[]") << legacy << "111";
        QTest::newRow("null") << QByteArray("null") << legacy << "111";
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{}") << legacy << "111";
        // The byte C3 opens a two-byte character in UTF-8, but a quote follows it.
        QTest::newRow("invalid UTF-8") << QByteArray("{\"a\": \"\xC3\"}") << legacy << "111";
        QTest::newRow("truncated") << QByteArray("{\"monthly_salary\": \"9") << legacy << "111";
        QTest::newRow("trailing comma") << QByteArray("{\"x\": 1,}") << legacy << "111";
        // Both [] and 7 are valid JSON but not objects, so the search goes on to the third file.
        QTest::newRow("second legacy file") << QByteArray("[]") << QByteArray("7") << "222";
    }
    void the_first_usable_candidate_wins() {
        QFETCH(QByteArray, current);
        QFETCH(QByteArray, legacy_1);
        QFETCH(QString, salary);
        if (!current.isEmpty()) {
            folder->put(CURRENT, current);
        }
        folder->put(LEGACY_1, legacy_1);
        // There in every row, so that 222 shows up only when both earlier files have been passed
        // over.
        folder->put(LEGACY_2, "{\"monthly_salary\": \"222\"}");
        start_widget();
        QCOMPARE(part<TextVariable>(widget, "salary_var")->value(), salary);
    }

    void the_second_legacy_file_moves_to_the_current_place_untouched() {
        const QByteArray legacy_1 = "{\"monthly_salary\": ";
        const QByteArray legacy_2 =
            "{\"monthly_salary\": \"8,000\", \"workdays\": 22, \"extra\": [1], \"x\": 5}";
        // The byte-order mark here and the broken-off text in the first legacy file make both
        // unusable, which leaves the second legacy file.
        folder->put(CURRENT, "\xEF\xBB\xBF{\"monthly_salary\": \"1\"}");
        folder->put(LEGACY_1, legacy_1);
        folder->put(LEGACY_2, legacy_2);
        start_widget();
        QCOMPARE(part<TextVariable>(widget, "salary_var")->value(), "8,000");
        QCOMPARE(part<TextVariable>(widget, "workdays_var")->value(), "22");

        part<TextVariable>(widget, "salary_var")->set("8,000");  // an edit saves the live fields
        // The current file exists from the start, so the wait is for its new content. The salary
        // keeps its comma as typed, the number 22 is saved as the string "22", and the unknown key
        // is dropped.
        QTRY_VERIFY(
            folder->read(CURRENT).startsWith(native_text("{\n  \"monthly_salary\": \"8,000\",\n")));
        const QByteArray saved = folder->read(CURRENT);
        QVERIFY(saved.contains("\"workdays\": \"22\","));
        QVERIFY(!saved.contains("extra"));
        QCOMPARE(folder->read(LEGACY_1), legacy_1);
        QCOMPARE(folder->read(LEGACY_2), legacy_2);
    }

    // A slip in a hand-edited file makes it unusable, so the widget starts without it; the save
    // at close keeps the user's bytes beside it before it writes the settings file anew.
    void an_unusable_file_is_kept_before_it_is_replaced_data() {
        QTest::addColumn<QByteArray>("current");
        QTest::addColumn<bool>("legacy_there");
        QTest::addColumn<QString>("salary");  // what the widget starts with and saves
        QTest::newRow("trailing comma, defaults")
            << QByteArray(
                   "{\"monthly_salary\": \"23,456\", \"workdays\": \"22\", "
                   "\"start_time\": \"08:30\", \"end_time\": \"17:30\",}")
            << false << "10000";
        QTest::newRow("comment, legacy file")
            << native_text(
                   "{\n  // raised in December\n  \"monthly_salary\": \"23,456\",\n"
                   "  \"workdays\": \"22\",\n  \"start_time\": \"08:30\",\n"
                   "  \"end_time\": \"17:30\",\n  \"x\": 1500,\n  \"y\": 60,\n"
                   "  \"topmost\": true\n}")
            << true << "111";
        QTest::newRow("single quotes, defaults")
            << QByteArray("{'monthly_salary': '23,456', 'workdays': '22'}") << false << "10000";
    }
    void an_unusable_file_is_kept_before_it_is_replaced() {
        QFETCH(QByteArray, current);
        QFETCH(bool, legacy_there);
        QFETCH(QString, salary);
        folder->put(CURRENT, current);
        if (legacy_there) {
            folder->put(LEGACY_1, "{\"monthly_salary\": \"111\"}");
        }
        start_widget();
        QCOMPARE(part<TextVariable>(widget, "salary_var")->value(), salary);
        QTest::qWait(700);
        QVERIFY(!folder->has(KEPT_COPY));  // nothing is written at start

        // The click saves before it returns, so the files are read without a wait. The copy must
        // match byte for byte, while the new file holds the salary the widget started with, not
        // the 23,456 of the unusable one.
        part<QAbstractButton>(widget, "close_button")->click();
        QCOMPARE(folder->read(KEPT_COPY), current);
        QVERIFY(folder->read(CURRENT).startsWith(
            native_text("{\n  \"monthly_salary\": \"" + salary.toUtf8() + "\",\n")));
        // The listing is sorted by name, and it must hold nothing else, such as a temporary file
        // left over from the save.
        QCOMPARE(QDir(folder->locations().CONFIG_DIR).entryList(QDir::Files),
                 QStringList({"settings.json", QFileInfo(KEPT_COPY).fileName()}));
    }

    void a_burst_of_edits_gives_one_write_400_ms_after_the_last() {
        start_widget();
        WriteLog writes(*folder);
        qint64 last_edit = 0;
        // The last edit comes about 240 ms after the first. If an edit did not restart the delay,
        // the write would follow the first edit by 400 ms and so the last by only some 160 ms.
        for (const char *salary : {"1", "12", "120", "1200", "12000"}) {
            part<TextVariable>(widget, "salary_var")->set(salary);
            last_edit = writes.clock.elapsed();
            writes.watch_for(60);
        }
        writes.watch_for(1500);
        QCOMPARE(writes.times.size(), 1);
        QVERIFY2(writes.times[0] - last_edit >= 400,
                 qPrintable(QString::number(writes.times[0] - last_edit)));
        QVERIFY(writes.contents[0].contains("\"monthly_salary\": \"12000\","));
    }

    void closing_writes_at_once_and_the_pending_save_never_runs() {
        start_widget();
        part<TextVariable>(widget, "workdays_var")->set("22");
        // Short of the 400 ms delay, so the save is still pending at the click. The file written
        // by the close is then taken away, and a pending save that ran after all would show up as
        // a new one.
        QTest::qWait(100);
        part<QAbstractButton>(widget, "close_button")->click();
        QVERIFY(folder->read(CURRENT).contains("\"workdays\": \"22\","));
        folder->remove(CURRENT);
        WriteLog later(*folder);
        later.watch_for(800);
        QCOMPARE(later.times.size(), 0);
        // The closed window deletes itself once the event loop runs.
        QTRY_VERIFY(widget.isNull());
    }

    void a_folder_that_cannot_be_made_is_retried_at_the_next_trigger() {
        folder->put("Goldmere", "a plain file where the folder belongs");
        start_widget();
        part<TextVariable>(widget, "salary_var")->set("9000");
        // The save has been tried and has failed by now; the widget must live on and leave the
        // plain file as it is.
        QTest::qWait(600);
        QVERIFY(widget);
        QCOMPARE(folder->read("Goldmere"), "a plain file where the folder belongs");

        // With the way clear, the next edit leads to a new attempt, which makes the folder and
        // writes the latest salary.
        folder->remove("Goldmere");
        part<TextVariable>(widget, "salary_var")->set("9500");
        QTRY_VERIFY(folder->read(CURRENT).contains("\"monthly_salary\": \"9500\","));
    }

    void the_file_holds_the_window_and_its_on_top_state() {
        start_widget();
        // The widget starts on top, so one click switches that off.
        part<QAbstractButton>(widget, "pin_button")->click();
        QCOMPARE(part<QAbstractButton>(widget, "pin_button")->text(), "普通");
        QTRY_VERIFY(folder->has(CURRENT));
        const QByteArray saved = folder->read(CURRENT);
        QVERIFY(saved.endsWith(native_text("\"topmost\": false\n}")));
        // The expected text is taken from the live window, since its position depends on the
        // screen. Unlike the fields, x and y are saved as plain numbers without quotes.
        QVERIFY(saved.contains(QByteArray("\"x\": ") + QByteArray::number(widget->x()) +
                               native_text(",\n")));
        QVERIFY(saved.contains(QByteArray("\"y\": ") + QByteArray::number(widget->y()) +
                               native_text(",\n")));
    }
};

DAYGILD_WIDGET_TEST_MAIN(TestAutoSave)
#include "tst_auto_save.moc"
