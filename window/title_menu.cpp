/*
 * Shows the login entry's state as a check mark, read afresh on each opening, and writes it back
 * when the user switches it.
 */
#include "window/title_menu.h"

#include "platform/autostart.h"
#include "style/menu_style.h"
#include "style/style.h"
#include "window/texts.h"

TitleMenu::TitleMenu(QString program, QWidget *parent)
    : QMenu(parent), _program(std::move(program)) {
    setObjectName(QStringLiteral("title_menu"));
    auto *style = new MenuStyle;
    style->setParent(this);
    setStyle(style);
    setFont(interface_font(9));
    _autostart_action = addAction(texts::START_AT_LOGIN);
    _autostart_action->setCheckable(true);
    // `triggered` comes from the user's choice and not from setChecked(), so refreshing or
    // reverting the mark never writes the entry again.
    connect(_autostart_action, &QAction::triggered, this, &TitleMenu::_switch_autostart);
}

void TitleMenu::open_at(QPoint global_position) {
    _autostart_action->setChecked(autostart::is_enabled());
    popup(global_position);
}

// A failure is silent, as everywhere in the widget: the check mark stays as it was.
void TitleMenu::_switch_autostart(bool on) {
    if (!autostart::set_enabled(on, _program)) {
        _autostart_action->setChecked(!on);
    }
}
