/*
 * Offers the autostart switch as a right-click menu: opening it reads the system's current state,
 * and choosing the entry tries to change that state.
 */
#include "title_menu.h"

#include "autostart.h"
#include "menu_style.h"
#include "style.h"

TitleMenu::TitleMenu(QString program, QWidget *parent)
    : QMenu(parent), _program(std::move(program)) {
    // setStyle does not take ownership, so the menu becomes the style's parent and deletes it.
    auto *style = new MenuStyle;
    style->setParent(this);
    setStyle(style);
    setFont(interface_font(9));
    autostart_action = addAction(QStringLiteral("开机启动"));
    autostart_action->setCheckable(true);
    // Only the user's choice emits triggered; setChecked does not, so _open and the reset after a
    // failure switch nothing.
    connect(autostart_action, &QAction::triggered, this, &TitleMenu::_switch_autostart);
}

void TitleMenu::open_on_right_click(QWidget *grip) {
    grip->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grip, &QWidget::customContextMenuRequested, this,
            [this, grip](QPoint position) { _open(grip->mapToGlobal(position)); });
}

void TitleMenu::_open(QPoint global_position) {
    autostart_action->setChecked(autostart::is_enabled());
    popup(global_position);
}

// A failure is silent, as everywhere in the widget: the check mark stays as it was.
void TitleMenu::_switch_autostart(bool on) {
    if (!autostart::set_enabled(on, _program)) {
        autostart_action->setChecked(!on);
    }
}
