// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// 开机启动 in the window's menu on a freedesktop system: the entry writes and removes the XDG
// start-at-login entry, shows what is on disk each time the menu opens, changes made elsewhere
// included, and a failed write changes nothing.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "file_size_limit_posix.h"
#include "menu_fixture.h"
#include "platform/desktop_entry_posix.h"
#include "test_files.h"
#include "widget_test_main.h"

namespace {

const QString ENTRY_NAME = QStringLiteral("io.github.daygild.Daygild.desktop");

}  // namespace

class TestWindowMenuAutostart : public QObject, MenuFixture {
    Q_OBJECT

    QString user_entry() const { return root->filePath("config/autostart/" + ENTRY_NAME); }
    QString system_entry() const { return root->filePath("system/autostart/" + ENTRY_NAME); }
    QString program() const { return QCoreApplication::applicationFilePath(); }
    bool checked() const { return action("autostart_action")->isChecked(); }
    void click_autostart() { click_entry(action("autostart_action")); }

  private slots:
    void init() { start_widget(); }
    void cleanup() { delete widget; }

    void the_entry_switches_start_at_login_and_reads_it_back() {
        open_menu();
        QVERIFY(!checked());
        click_autostart();
        const QByteArray entry = read_file(user_entry());
        QCOMPARE(desktop_entry_value(entry, u"Exec"), desktop_exec(program()));
        QVERIFY(checked());

        open_menu();
        QVERIFY(checked());
        click_autostart();
        QVERIFY(!QFileInfo::exists(user_entry()));
        QVERIFY(!checked());
        open_menu();
        QVERIFY(!checked());

        // The settings file keeps its seven members and is not even written for the switch.
        QTest::qWait(600);
        QVERIFY(!QFileInfo::exists(settings_path()));
        widget->close();
        QTRY_VERIFY(widget.isNull());
        const QJsonObject saved = QJsonDocument::fromJson(read_file(settings_path())).object();
        QCOMPARE(saved.keys(), QStringList({"end_time", "monthly_salary", "start_time", "topmost",
                                            "workdays", "x", "y"}));
    }

    void changes_made_elsewhere_show_at_the_next_opening() {
        open_menu();
        click_autostart();
        QVERIFY(QFile::remove(user_entry()));
        open_menu();
        QVERIFY(!checked());
        menu()->close();

        write_file(user_entry(), autostart_entry(program(), false));
        open_menu();
        QVERIFY(checked());
        menu()->close();

        // A session manager's switch, and an entry in the system's folder that none masks.
        write_file(user_entry(), read_file(user_entry()) + "Hidden=true\n");
        open_menu();
        QVERIFY(!checked());
        menu()->close();
        QVERIFY(QFile::remove(user_entry()));
        write_file(system_entry(), autostart_entry(program(), false));
        open_menu();
        QVERIFY(checked());
    }

    void a_failed_write_leaves_the_check_mark_data() {
        QTest::addColumn<bool>("on_before");
        QTest::newRow("switching on") << false;
        // Off takes a write here: a hidden entry of the user's, to mask the system's.
        QTest::newRow("switching off") << true;
    }
    void a_failed_write_leaves_the_check_mark() {
        QFETCH(bool, on_before);
        if (on_before) {
            write_file(system_entry(), autostart_entry(program(), false));
        }
        QVERIFY(QDir().mkpath(root->filePath("config/autostart")));
        open_menu();
        QCOMPARE(checked(), on_before);
        {
            const FileSizeLimit full_disk(64);
            click_autostart();
        }
        QCOMPARE(checked(), on_before);
        QVERIFY(QDir(root->filePath("config/autostart")).isEmpty());
        // Silent: no dialog, no other window.
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        for (QWidget *window : QApplication::topLevelWidgets()) {
            QVERIFY2(window == widget || !window->isVisible(), qPrintable(window->objectName()));
        }
        open_menu();
        QCOMPARE(checked(), on_before);
    }
};

DAYGILD_WIDGET_TEST_MAIN(TestWindowMenuAutostart)
#include "tst_window_menu_autostart_posix.moc"
