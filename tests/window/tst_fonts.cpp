// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QAbstractButton>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <algorithm>
#include <memory>

#include "display/amount_canvas.h"
#include "engine/earnings.h"
#include "engine/refresh.h"
#include "style/style.h"
#include "widget_parts.h"
#include "widget_test_main.h"
#include "window/coinhaven.h"

namespace {

// The faces that a text really gets, after family substitution and per-character fallback.
struct Shaped {
    QStringList families;
    QString missing;  // characters drawn with no glyph (index 0, the empty box)
};

Shaped shape(const QString &text, const QFont &font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Shaped shaped;
    QList<QRawFont> faces;
    bool empty_box = false;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        faces << run.rawFont();
        if (!shaped.families.contains(run.rawFont().familyName())) {
            shaped.families << run.rawFont().familyName();
        }
        empty_box = empty_box || run.glyphIndexes().contains(0);
    }
    // Name the characters that no face used here has.
    for (const QChar c : text) {
        const bool found = std::any_of(faces.begin(), faces.end(), [c](const QRawFont &face) {
            return face.supportsCharacter(c);
        });
        if (!c.isSpace() && !found) {
            shaped.missing += c;
        }
    }
    if (empty_box && shaped.missing.isEmpty()) {
        shaped.missing = QStringLiteral("?");
    }
    return shaped;
}

}  // namespace

// Every text of both pages, in the face it really gets: printed, so that a run on another system
// shows where the two Windows families were missing and what stood in for them.
class TestFonts : public QObject {
    Q_OBJECT

    QTemporaryDir settings_root;

    static void check(const QString &what, const QString &text, const QFont &font) {
        const Shaped shaped = shape(text, font);
        qInfo().noquote() << what << "requests" << font.family() << font.pointSize()
                          << (font.bold() ? "bold" : "") << "and gets"
                          << shaped.families.join(" + ");
        QVERIFY2(shaped.missing.isEmpty(),
                 qPrintable(what + ": no glyph for \"" + shaped.missing + "\""));
    }

  private slots:
    void every_text_has_a_glyph_for_each_character() {
        Coinhaven widget(SettingsLocations::under(settings_root.path()));
        // Both pages: the settings page is made when first opened.
        part<QAction>(&widget, "page_action")->trigger();
        for (const QLabel *label : widget.findChildren<QLabel *>()) {
            if (!label->text().isEmpty()) {
                check(label->objectName() + " label", label->text(), label->font());
            }
        }
        for (const QAbstractButton *button : widget.findChildren<QAbstractButton *>()) {
            check("button", button->text(), button->font());
        }
        for (const QLineEdit *field : widget.findChildren<QLineEdit *>()) {
            check("field", field->text() + "０１２３一二三", field->font());
        }
        // The amount is the last of the canvas's texts, drawn over its eight glow copies.
        check("amount", "¥0,123,456,789.00",
              part<AmountCanvas>(&widget, "amount_canvas")->texts().back().font);
        // The status and error lines show other texts at other times.
        for (const std::string_view text :
             {PHASE_NOT_STARTED, PHASE_EARNING, PHASE_DONE, ERROR_STATUS_TEXT}) {
            check("status line", QString::fromUtf8(text.data(), text.size()) + " · 100.0%",
                  part<QLabel>(&widget, "status_label")->font());
        }
        check("error line", QString::fromUtf8(ERROR_MESSAGE_TEXT.data(), ERROR_MESSAGE_TEXT.size()),
              part<QLabel>(&widget, "error_label")->font());
        // A field's own edit menu is Qt's, in Chinese from the translations the program carries,
        // in the window menu's font; its keys ("Ctrl+C") stay as they are.
        const std::unique_ptr<QMenu> edit_menu(
            widget.findChild<QLineEdit *>()->createStandardContextMenu());
        for (const QAction *entry : edit_menu->actions()) {
            const QString label = entry->text().section('\t', 0, 0);
            if (!entry->isSeparator()) {
                check("edit menu", label, interface_font(TYPE_SIZES.caption));
                QVERIFY2(!label.contains(QRegularExpression("[A-Za-z]{2}")), qPrintable(label));
            }
        }
    }
};

DAYGILD_WIDGET_TEST_MAIN(TestFonts)
#include "tst_fonts.moc"
