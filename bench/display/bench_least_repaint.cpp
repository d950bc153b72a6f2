// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The least a Qt window can do at the widget's pace, as a reference for its CPU while shown: every
// 80 ms it repaints one star's box with the background and nothing else, and four times a second
// a second timer wakes it for nothing, as the widget's refresh does. Whatever the widget spends
// beyond this is its own drawing; this much is waking up and Qt's way from update() to the screen.
// Run it as the widget sends its pictures: QT_XCB_NO_MITSHM=1 on X11.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "style/style.h"
#include "window/window_geometry.h"

namespace {

// About the largest star's box, where the widget's stars are.
const QRect STAR_BOX(60, 80, 15, 15);

class LeastRepaint : public QWidget {
  public:
    LeastRepaint() {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(WINDOW_WIDTH, MAIN_HEIGHT);
        connect(&_frames, &QTimer::timeout, this, [this] { update(STAR_BOX); });
        _frames.start(80);
        _refreshes.start(250);
    }

  protected:
    void paintEvent(QPaintEvent *event) override {
        QPainter(this).fillRect(event->rect(), _background);
    }

  private:
    const QColor _background = qcolor(COLORS.window);
    QTimer _frames;
    QTimer _refreshes;
};

}  // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    LeastRepaint window;
    window.show();
    return QApplication::exec();
}
