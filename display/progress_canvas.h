#pragma once

#include <QWidget>

// The 8-px band under the status line that shows the elapsed share of the shift.
class ProgressCanvas : public QWidget {
    Q_OBJECT
  public:
    static constexpr int HEIGHT = 8;

    explicit ProgressCanvas(QWidget *parent);

  protected:
    void paintEvent(QPaintEvent *event) override;
};
