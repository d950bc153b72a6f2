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

    void open_at(QPoint global_position);

    QAction *autostart_action() const { return _autostart_action; }

  private:
    void _switch_autostart(bool on);

    QString _program;
    QAction *_autostart_action = nullptr;
};
