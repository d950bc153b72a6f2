#pragma once

#include <QMenu>

class QAction;

// The title bar's context menu, with one checkable entry, "开机启动": whether the desktop starts
// the widget at login. The check mark is read from the system's entry each time the menu opens,
// so that a change made elsewhere shows truthfully.
class TitleMenu : public QMenu {
    Q_OBJECT
  public:
    // `program` is the absolute path that the entry starts at login.
    TitleMenu(QString program, QWidget *parent);

    // A right click on `grip` opens the menu. Its children keep their own right clicks: each
    // one that opens nothing of its own must refuse them, or they reach `grip`.
    void open_on_right_click(QWidget *grip);

    QAction *autostart_action = nullptr;

  private:
    void _open(QPoint global_position);
    void _switch_autostart(bool on);

    QString _program;
};
