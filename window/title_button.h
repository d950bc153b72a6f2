#pragma once

#include <QAbstractButton>
#include <QColor>

// A flat text button of the title bar: plain text on the window colour, with the active look
// (`surface_alt` behind `gold_light` text) only while it is held down.
class TitleButton : public QAbstractButton {
    Q_OBJECT
  public:
    TitleButton(const QString &text, const QColor &foreground, int width_in_chars, QWidget *parent);

    // The fixed size of a title button `width_in_chars` average characters of its font wide.
    static QSize size_for(int width_in_chars);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QColor _foreground;
};
