// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/window_menu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>

#include "style/menu_style.h"
#include "window/window_actions.h"

WindowMenu::WindowMenu(const WindowActions &actions, QWidget *parent) : QMenu(parent) {
    setObjectName(QStringLiteral("window_menu"));
    wear_menu_style(this);
    addAction(actions.page_action());
    addAction(actions.pin_action());
    addAction(actions.autostart_action());
    addSeparator();
    addAction(actions.quit_action());
}

void WindowMenu::open_from_keyboard(QPoint anchor) {
    // Some window systems send the Menu key as a request for a menu before the key itself.
    if (QApplication::activePopupWidget()) {
        return;
    }
    if (auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget())) {
        const QPoint middle = field->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, middle, field->mapToGlobal(middle));
        QApplication::sendEvent(field, &request);
        return;
    }
    popup(anchor);
}
