#include "style/style.h"

#include <QStringList>
#include <QToolTip>

namespace {

QString qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), text.size());
}

QFont font(std::string_view family, int points, bool bold) {
    return QFont(qstring(family), points, bold ? QFont::Bold : QFont::Normal);
}

}  // namespace

// Colours change every animation frame: read the hex text in place, without a QString.
QColor qcolor(std::string_view hex) {
    return QColor::fromString(QLatin1StringView(hex.data(), static_cast<qsizetype>(hex.size())));
}

void install_font_substitutes() {
    // The closest kin first: "Microsoft YaHei" on a Windows without the UI cut, then other
    // Windows and Linux faces that have the Chinese characters, never a Latin-only face.
    QFont::insertSubstitutions(
        qstring(INTERFACE_FAMILY),
        {"Microsoft YaHei", "DengXian", "SimHei", "WenQuanYi Micro Hei", "Noto Sans CJK SC",
         "Source Han Sans SC", "PingFang SC", "Droid Sans Fallback"});
    // Windows 10 has no "Segoe UI Variable Display"; its "Segoe UI" bold is the same design.
    QFont::insertSubstitutions(
        qstring(MONEY_FAMILY),
        {"Segoe UI", "Inter Display", "Inter", "SF Pro Display", "Noto Sans", "DejaVu Sans"});
}

QFont interface_font(int points, bool bold) {
    return font(INTERFACE_FAMILY, points, bold);
}

QFont money_font(int points) {
    return font(MONEY_FAMILY, points, true);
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
