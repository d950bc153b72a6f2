#include "window/window_menu.h"

#include "platform/autostart.h"
#include "style/menu_style.h"
#include "style/style.h"
#include "window/texts.h"

WindowMenu::WindowMenu(QString program, QWidget *parent)
    : QMenu(parent), _program(std::move(program)) {
    setObjectName(QStringLiteral("window_menu"));
    auto *style = new MenuStyle;
    style->setParent(this);
    setStyle(style);
    setFont(interface_font(9));
    _page_action = addAction(texts::OPEN_SETTINGS, this, &WindowMenu::page_requested);
    _pin_action = addAction(texts::ON_TOP, this, &WindowMenu::pin_requested);
    _pin_action->setCheckable(true);
    _autostart_action = addAction(texts::START_AT_LOGIN);
    _autostart_action->setCheckable(true);
    connect(_autostart_action, &QAction::triggered, this, &WindowMenu::_switch_autostart);
    addSeparator();
    _quit_action = addAction(texts::QUIT, this, &WindowMenu::quit_requested);
}

void WindowMenu::open_at(QPoint global_position, bool settings_open, bool on_top) {
    _page_action->setText(settings_open ? texts::BACK : texts::OPEN_SETTINGS);
    _pin_action->setChecked(on_top);
    _autostart_action->setChecked(autostart_enabled());
    popup(global_position);
}

// A failure is silent, as everywhere in the widget: the check mark stays as it was.
void WindowMenu::_switch_autostart(bool on) {
    if (!set_autostart_enabled(on, _program)) {
        _autostart_action->setChecked(!on);
    }
}
