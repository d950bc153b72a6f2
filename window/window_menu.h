#pragma once

#include <QMenu>

class QAction;

// The widget's one context menu, on the whole window but inside its fields, by mouse or keyboard:
// the page switch, 置顶, 开机启动 and 退出, so that every action of the widget is a menu away.
// Each opening shows the state of that moment: the page button's text, whether the window is on
// top, and whether the desktop starts the widget at login, read from the system's entry so that
// a change made elsewhere shows truthfully.
class WindowMenu : public QMenu {
    Q_OBJECT
  public:
    // `program` is the absolute path that the start-at-login entry starts.
    WindowMenu(QString program, QWidget *parent);

    void open_at(QPoint global_position, bool settings_open, bool on_top);

    QAction *page_action() const { return _page_action; }
    QAction *pin_action() const { return _pin_action; }
    QAction *autostart_action() const { return _autostart_action; }
    QAction *quit_action() const { return _quit_action; }

  signals:
    void page_requested();
    void pin_requested();
    void quit_requested();

  private:
    void _switch_autostart(bool on);

    QString _program;
    QAction *_page_action = nullptr;
    QAction *_pin_action = nullptr;
    QAction *_autostart_action = nullptr;
    QAction *_quit_action = nullptr;
};
