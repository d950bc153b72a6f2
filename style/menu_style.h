// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QProxyStyle>

class QMenu;

// The widget's menus, its own and the fields' edit menus, drawn from the palette alike on every
// platform: a `window` panel in a 1-px `border` frame, entries in `text` with the title buttons'
// font, the entry under the pointer in the title buttons' active look (`gold_light` on
// `surface_alt`), entries that cannot be chosen now in `muted`, check entries in a `border` box
// that holds a `gold` tick while on, keys in `muted` at the right, and `border` lines between
// groups.
class MenuStyle : public QProxyStyle {
  public:
    MenuStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
};

// Gives the menu this style, owned by the menu, and the font of its entries.
void wear_menu_style(QMenu *menu);
