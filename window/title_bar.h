#pragma once

#include <QPoint>
#include <QWidget>
#include <optional>

class QLabel;
class TitleButton;

// The window's title bar: the title, which drags the window, and the page, pin and close
// buttons. It handles its own pointer input and says what the user asked for; the window acts.
class TitleBar : public QWidget {
    Q_OBJECT
  public:
    explicit TitleBar(QWidget *parent);

    // The page button names the page it leads to; the pin button reads the current state.
    void show_page(bool settings_open);
    void show_on_top(bool on_top);

  signals:
    // The window's top-left corner should follow the pointer to here.
    void dragged_to(QPoint top_left);
    void drag_finished();
    void page_clicked();
    void pin_clicked();  // clicked, or switched by a screen reader
    void close_clicked();

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    // A switch is checked while what it switches is on.
    TitleButton *_button(const QString &text, const char *name, void (TitleBar::*pressed)(),
                         std::string_view foreground, int width_in_chars, bool is_switch = false);
    void _start_drag(QMouseEvent *event);
    static void _describe(TitleButton *button, const QString &click);

    struct DragOrigin {
        QPoint pointer;  // on the screen, at the press
        QPoint window;   // top-left corner, at the press
    };
    std::optional<DragOrigin> _drag_origin;
    TitleButton *_page_button = nullptr;
    TitleButton *_pin_button = nullptr;
};
