#pragma once

#include <QWidget>

// The 92-px band that shows the amount earned today.
class AmountCanvas : public QWidget {
    Q_OBJECT
  public:
    static constexpr int HEIGHT = 92;

    explicit AmountCanvas(QWidget *parent);

  protected:
    void paintEvent(QPaintEvent *event) override;
};
