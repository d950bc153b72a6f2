// The widget shares its settings file with the user's editor and with another copy of the
// program (one that hung at start while a second one came up): a save keeps what changed in the
// file and not in the widget, the fields show it, and a hand edit shows at once.
#include <QAbstractButton>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "native_text.h"
#include "test_files.h"
#include "widget_parts.h"
#include "window/coinhaven.h"
#include "window/text_variable.h"

namespace {

const Moment NOON = make_moment(2026, 12, 14, 12, 0);

// A settings file of the real layout, LF or CR LF as this system writes it.
QByteArray settings_text(const QByteArray &salary, const QByteArray &workdays, int x, int y,
                         bool topmost) {
    return native_text("{\n  \"monthly_salary\": \"" + salary + "\",\n  \"workdays\": \"" +
                       workdays +
                       "\",\n  \"start_time\": \"09:00\",\n  \"end_time\": \"18:00\",\n"
                       "  \"x\": " +
                       QByteArray::number(x) + ",\n  \"y\": " + QByteArray::number(y) +
                       ",\n  \"topmost\": " + (topmost ? "true" : "false") + "\n}");
}

}  // namespace

class TestSharedSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root;
    QList<QPointer<Coinhaven>> widgets;

    SettingsLocations locations() const { return SettingsLocations::under(root->path()); }
    QString settings_file() const { return locations().CONFIG_FILE; }
    Coinhaven *start_widget() {
        auto *widget = new Coinhaven(locations(), [] { return NOON; });
        widget->show();
        widgets << widget;
        return QTest::qWaitForWindowExposed(widget) ? widget : nullptr;
    }
    static QString field(const Coinhaven *widget, const char *name) {
        return part<TextVariable>(widget, name)->value();
    }
    static void click(const Coinhaven *widget, const char *button) {
        part<QAbstractButton>(widget, button)->click();
    }

  private slots:
    void init() {
        root = std::make_unique<QTemporaryDir>();
        QVERIFY(root->isValid());
        write_file(settings_file(), settings_text("8000", "20", 100, 80, true));
    }
    void cleanup() {
        for (const auto &widget : widgets) {
            delete widget;
        }
        widgets.clear();
    }

    // Two widgets on one file; the second is edited and closed, then the first, never edited,
    // is unpinned: the edit stays in the file and comes into the first one's field.
    void a_widget_keeps_the_edit_of_another_that_closed() {
        Coinhaven *first = start_widget();
        Coinhaven *second = start_widget();
        QVERIFY(first && second);
        part<TextVariable>(second, "salary_var")->set("2222");
        click(second, "close_button");
        QCOMPARE(read_file(settings_file()), settings_text("2222", "20", 100, 80, true));

        click(first, "pin_button");
        QTRY_COMPARE(read_file(settings_file()), settings_text("2222", "20", 100, 80, false));
        QCOMPARE(field(first, "salary_var"), "2222");
    }

    // Both edited, each its own field, and both saved: the file holds both edits, and each
    // widget shows the other's.
    void two_widgets_edited_at_once_keep_both_edits() {
        Coinhaven *first = start_widget();
        Coinhaven *second = start_widget();
        QVERIFY(first && second);
        part<TextVariable>(first, "salary_var")->set("8500");
        part<TextVariable>(second, "workdays_var")->set("21.5");
        QTRY_COMPARE(read_file(settings_file()), settings_text("8500", "21.5", 100, 80, true));
        QTRY_COMPARE(field(first, "workdays_var"), "21.5");
        QTRY_COMPARE(field(second, "salary_var"), "8500");
    }

    // A hand edit of workdays while the widget runs, then a click of the pin: the hand edit
    // stays in the file and shows in its field.
    void a_hand_edit_outlives_a_pin_click() {
        Coinhaven *widget = start_widget();
        QVERIFY(widget);
        write_file(settings_file(), settings_text("8000", "22.5", 100, 80, true));
        click(widget, "pin_button");
        QTRY_COMPARE(read_file(settings_file()), settings_text("8000", "22.5", 100, 80, false));
        QCOMPARE(field(widget, "workdays_var"), "22.5");
    }

    // A window the user never dragged goes where the hand edit put it, and a later save keeps
    // that place rather than the one the window started at.
    void a_hand_edited_place_moves_a_window_never_dragged() {
        Coinhaven *widget = start_widget();
        QVERIFY(widget);
        QCOMPARE(widget->pos(), QPoint(100, 80));
        write_file(settings_file(), settings_text("8000", "20", 140, 30, true));
        QTRY_COMPARE(widget->pos(), QPoint(140, 30));
        click(widget, "pin_button");
        QTRY_COMPARE(read_file(settings_file()), settings_text("8000", "20", 140, 30, false));
    }

    // The edit shows at once, and the file stays exactly as the user wrote it: taking it in is
    // no reason to save.
    void a_hand_edit_shows_at_once_and_saves_nothing() {
        Coinhaven *widget = start_widget();
        QVERIFY(widget);
        const QByteArray hand_edit =
            "{\"workdays\": 22, \"topmost\": false, \"x\": 100, \"y\": 80,\n"
            " \"monthly_salary\": \"8,000\", \"start_time\": \"09:00\", \"end_time\": \"18:00\"}";
        write_file(settings_file(), hand_edit);
        QTRY_COMPARE(field(widget, "workdays_var"), "22");
        QCOMPARE(field(widget, "salary_var"), "8,000");
        QTRY_COMPARE(part<QAbstractButton>(widget, "pin_button")->text(), "普通");
        QTest::qWait(800);
        QCOMPARE(read_file(settings_file()), hand_edit);
    }

    // Typed into a field, saved 400 ms later: a hand edit in between takes nothing from the
    // field being typed into, and the save keeps the rest of the hand edit.
    void a_field_being_typed_keeps_its_text_through_a_hand_edit() {
        Coinhaven *widget = start_widget();
        QVERIFY(widget);
        part<TextVariable>(widget, "salary_var")->set("9100");
        write_file(settings_file(), settings_text("7000", "19", 100, 80, true));
        QTRY_COMPARE(read_file(settings_file()), settings_text("9100", "19", 100, 80, true));
        QCOMPARE(field(widget, "salary_var"), "9100");
        QCOMPARE(field(widget, "workdays_var"), "19");
    }
};

QTEST_MAIN(TestSharedSettings)
#include "tst_shared_settings.moc"
