// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// What a change of the amount costs on its canvas, painted at once as the event loop would paint
// it: a new text within a size step (during a shift, about every 0.7 s at the default salary), a
// new size step, and a new shade (about 8 times in 110 frames). The canvas holds the widget's
// items: eight glow copies, the amount and six stars. `-callgrind` counts instructions per change.
#include <QtTest>
#include <memory>
#include <vector>

#include "display/amount_canvas.h"
#include "display/amount_rules.h"
#include "display/sparkle_rules.h"
#include "style/style.h"

namespace {

constexpr double CENTER_X = 177;

}  // namespace

class BenchAmountChanges : public QObject {
    Q_OBJECT

    std::unique_ptr<AmountCanvas> canvas;
    std::vector<TextHandle> texts;  // the glow copies, then the amount

    void show_text(const QString &text) {
        const QFont font = money_font(display::amount_font_size(text));
        for (const TextHandle text_item : texts) {
            canvas->set_text(text_item, text, font);
        }
        canvas->show_changes();
        QCoreApplication::sendPostedEvents();
    }

    void show_shade(std::string_view shade) {
        canvas->set_text_fill(texts.back(), qcolor(shade));
        canvas->show_changes();
        QCoreApplication::sendPostedEvents();
    }

    // Every change alternates between two values, so that each one really changes something.
    void alternate_texts(const QString &first, const QString &second) {
        show_text(first);
        show_text(second);
        bool at_first = false;
        QBENCHMARK {
            at_first = !at_first;
            show_text(at_first ? first : second);
        }
    }

  private slots:
    void init() {
        canvas = std::make_unique<AmountCanvas>(nullptr);
        canvas->resize(354, AmountCanvas::HEIGHT);
        const QString text = QStringLiteral("¥229.89");
        const QFont font = money_font(display::amount_font_size(text));
        texts.clear();
        for (const display::GlowOffset offset : display::GLOW_OFFSETS) {
            texts.push_back(
                canvas->create_text({CENTER_X + offset.dx, display::AMOUNT_CENTER_Y + offset.dy},
                                    text, font, qcolor(COLORS.gold_deep)));
        }
        texts.push_back(canvas->create_text({CENTER_X, display::AMOUNT_CENTER_Y}, text, font,
                                            qcolor(COLORS.gold)));
        for (std::size_t i = 0; i < display::sparkle_specs.size(); ++i) {
            const display::SparkleState star =
                display::sparkle_state(display::sparkle_specs[i], i, 1, CENTER_X);
            canvas->create_polygon(display::_star_points(star.x, star.y, star.size),
                                   qcolor(display::sparkle_palette[star.colour_index]));
        }
        canvas->show();
        QVERIFY(QTest::qWaitForWindowExposed(canvas.get()));
        QCoreApplication::sendPostedEvents();
    }

    void cleanup() { canvas.reset(); }

    void a_new_text() { alternate_texts(QStringLiteral("¥229.90"), QStringLiteral("¥229.89")); }

    void a_new_size_step() {
        alternate_texts(QStringLiteral("¥100,000.00"), QStringLiteral("¥99,999.99"));
    }

    void a_new_shade() {
        show_shade(COLORS.gold_light);
        show_shade(COLORS.gold);
        bool light = false;
        QBENCHMARK {
            light = !light;
            show_shade(light ? COLORS.gold_light : COLORS.gold);
        }
    }
};

QTEST_MAIN(BenchAmountChanges)
#include "bench_amount_changes.moc"
