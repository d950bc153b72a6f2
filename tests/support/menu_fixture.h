// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>

#include "widget_parts.h"
#include "window/coinhaven.h"
#include "window/window_menu.h"

// A widget of the test's own, shown and active, with its settings and the desktop's start-at-login
// folders (XDG, where the system has them) in a folder of the test's own; and the window's menu
// driven as a user drives it.
class MenuFixture {
  protected:
    std::unique_ptr<QTemporaryDir> root;
    QPointer<Coinhaven> widget;

    QString settings_path() const { return root->filePath("Goldmere/settings.json"); }
    WindowMenu *menu() const { return part<WindowMenu>(widget, "window_menu"); }
    // The window's menu is made when first opened.
    bool menu_open() const {
        const auto *made = widget->findChild<WindowMenu *>("window_menu");
        return made && made->isVisible();
    }
    // The window's actions, which the menu and the title buttons show.
    QAction *action(const char *name) const { return part<QAction>(widget, name); }

    void start_widget() {
        root = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", root->filePath("config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", root->filePath("system").toUtf8());
        const Moment noon = make_moment(2026, 12, 14, 12, 0);
        widget = new Coinhaven(SettingsLocations::under(root->path()), [noon] { return noon; });
        widget->show();
        QVERIFY(QTest::qWaitForWindowActive(widget));
    }

    // Through the window, as the system delivers it: Qt turns the press into a context-menu
    // request for the element under the pointer.
    void right_click(QWidget *target, QPoint local) {
        QTest::mouseClick(widget->windowHandle(), Qt::RightButton, {},
                          target->mapTo(widget, local));
    }
    void open_menu() {
        right_click(part(widget, "titlebar"), {150, 23});
        QVERIFY(menu()->isVisible());
    }
    void click_entry(QAction *entry) {
        QVERIFY(menu()->isVisible());
        const QPoint middle = menu()->actionGeometry(entry).center();
        QTest::mouseClick(menu(), Qt::LeftButton, {}, middle);
        QTRY_VERIFY(!menu()->isVisible());
    }
};
