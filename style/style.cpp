// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "style/style.h"

#include <QFontDatabase>
#include <QStringList>
#include <QToolTip>

QString qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

namespace {

// The wished family where the machine has it, else the first of its stand-ins that it has. A
// family asked for by the name of an installed one spares Qt a search for stand-ins, a sort of
// every installed face through fontconfig, for each font and script at its first text: most of
// the work before the first picture. Where none is installed, Qt finds a face as it always does.
QString installed_family(std::string_view wished, const QStringList &stand_ins) {
    const QStringList installed = QFontDatabase::families();
    const QString first = qstring(wished);
    for (const QString &family : QStringList{first} + stand_ins) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            return family;
        }
    }
    return first;
}

// The closest kin first: "Microsoft YaHei" on a Windows without the UI cut, then other Windows
// and Linux faces that have the Chinese characters, never a Latin-only face.
const QString &interface_family() {
    static const QString family = installed_family(
        INTERFACE_FAMILY,
        {"Microsoft YaHei", "DengXian", "SimHei", "WenQuanYi Micro Hei", "Noto Sans CJK SC",
         "Source Han Sans SC", "PingFang SC", "Droid Sans Fallback"});
    return family;
}

// Windows 10 has no "Segoe UI Variable Display"; its "Segoe UI" bold is the same design.
const QString &money_family() {
    static const QString family = installed_family(
        MONEY_FAMILY,
        {"Segoe UI", "Inter Display", "Inter", "SF Pro Display", "Noto Sans", "DejaVu Sans"});
    return family;
}

QFont font(const QString &family, int points, bool bold) {
    return QFont(family, points, bold ? QFont::Bold : QFont::Normal);
}

}  // namespace

// Colours change every animation frame: read the hex text in place, without a QString.
QColor qcolor(std::string_view hex) {
    return QColor::fromString(QLatin1StringView(hex.data(), static_cast<qsizetype>(hex.size())));
}

QFont interface_font(int points, bool bold) {
    // The font's own package turns hinting off for WenQuanYi Micro Hei; Qt 6.4 reads only the
    // hint style and would hint it with FreeType's auto-hinter, which first walks all 34,000
    // characters of the face: a tenth of the work before the first picture. Qt draws text
    // unhinted anyway at a scale above 1.
    static const bool unhinted = interface_family() == QLatin1StringView("WenQuanYi Micro Hei");
    QFont made = font(interface_family(), points, bold);
    if (unhinted) {
        made.setHintingPreference(QFont::PreferNoHinting);
    }
    return made;
}

QFont money_font(int points) {
    return font(money_family(), points, true);
}

void install_tooltip_style() {
    QPalette colours = QToolTip::palette();
    colours.setColor(QPalette::ToolTipBase, qcolor(COLORS.surface));
    colours.setColor(QPalette::ToolTipText, qcolor(COLORS.text));
    QToolTip::setPalette(colours);
    QToolTip::setFont(interface_font(TYPE_SIZES.caption));
}

QString field_style_sheet() {
    // QLineEdit keeps 2 px left/right and 1 px top/bottom of its own inside the padding. The
    // 1-px border only takes its room: the field paints its frame and background itself.
    return QStringLiteral(
               "QLineEdit { background: transparent; color: %1; border: 1px solid transparent;"
               " border-radius: 0; padding: 7px 8px; selection-background-color: %2;"
               " selection-color: %1; }")
        .arg(qstring(COLORS.text), qstring(COLORS.gold_dim));
}
