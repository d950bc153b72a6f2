// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The widget while nobody sees it, on the offscreen platform, which takes a hidden window for not
// exposed as X11 takes a minimised one: no refresh and no animation frame while hidden, the
// figures of the moment in the first picture shown again, and a save asked for before on time.
// The real program under a window manager, covered and minimised, is tst_asleep_when_unseen.
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "display/amount_band.h"
#include "test_files.h"
#include "widget_parts.h"
#include "widget_test_main.h"
#include "window/coinhaven.h"
#include "window/text_variable.h"

namespace {

// What a widget part showed in its first paint after the watch began.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(QWidget *part, std::function<QString()> shown) : _shown(std::move(shown)) {
        part->installEventFilter(this);
    }
    const QString &text() const { return _text; }

  protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint && _text.isEmpty()) {
            _text = _shown();
        }
        return false;
    }

  private:
    std::function<QString()> _shown;
    QString _text;
};

}  // namespace

class TestUnseenWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> settings_root;
    QPointer<Coinhaven> widget;
    Moment now;
    int clock_reads = 0;

    AmountBand *band() const { return part<AmountBand>(widget, "amount_band"); }

    void hide_it() {
        widget->hide();
        QTRY_VERIFY(!widget->windowHandle()->isExposed());
    }

  private slots:
    void init() {
        settings_root = std::make_unique<QTemporaryDir>();
        now = make_moment(2026, 12, 14, 13, 30);
        clock_reads = 0;
        widget = new Coinhaven(SettingsLocations::under(settings_root->path()), [this] {
            ++clock_reads;
            return now;
        });
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
    }
    void cleanup() { delete widget; }

    void no_refresh_and_no_frame_run_while_hidden() {
        hide_it();
        const std::int64_t frame = widget->animation_tick();
        const int reads = clock_reads;
        // Some seven frames and three refreshes would have run.
        QTest::qWait(600);
        QCOMPARE(widget->animation_tick(), frame);
        QCOMPARE(clock_reads, reads);
        widget->show();
        QTRY_VERIFY(widget->animation_tick() >= frame + 3);
        QVERIFY(clock_reads > reads);
    }

    void the_first_picture_shown_again_holds_the_figures_of_that_moment() {
        hide_it();
        // Hours later, when the shift is nearly over: 8 of its 9 hours have passed.
        now = make_moment(2026, 12, 14, 17, 0);
        // The band paints nothing itself: its canvas paints the amount.
        FirstPaint amount(part<AmountCanvas>(widget, "amount_canvas"),
                          [this] { return band()->amount_text(); });
        auto *status_label = part<QLabel>(widget, "status_label");
        FirstPaint status(status_label, [status_label] { return status_label->text(); });
        widget->show();
        QTRY_VERIFY(!amount.text().isEmpty() && !status.text().isEmpty());
        QCOMPARE(amount.text(), "¥408.68");
        QCOMPARE(status.text(), "正在进账 · 88.9%");
    }

    void a_save_asked_for_before_hiding_comes_on_time() {
        QElapsedTimer since_edit;
        since_edit.start();
        part<TextVariable>(widget, "salary_var")->set("12,000");
        hide_it();
        const QString file = settings_root->filePath("Goldmere/settings.json");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file), 10000);
        QVERIFY(since_edit.elapsed() >= 400);
        QVERIFY(read_file(file).contains("\"monthly_salary\": \"12,000\""));
    }
};

DAYGILD_WIDGET_TEST_MAIN(TestUnseenWindow)
#include "tst_unseen_window.moc"
