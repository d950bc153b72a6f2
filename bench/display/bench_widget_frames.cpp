// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The real widget, animating: `bench_widget_frames --frames N` runs exactly N animation frames,
// with the refreshes that fall in that time, through the event loop and exits. Counting the
// instructions of two runs (N = 240 and N = 40) gives the cost of one frame without start-up.
#include <QApplication>
#include <QTemporaryDir>

#include "display/amount_canvas.h"
#include "frame_limit.h"
#include "platform/display_server.h"
#include "window/application_setup.h"
#include "window/coinhaven.h"

namespace {

// Ends the event loop once the canvas paints frame `last`.
class StopAtFrame : public QObject {
  public:
    StopAtFrame(const Coinhaven &widget, std::int64_t last) : _widget(widget), _last(last) {}

    void painted() {
        if (_widget.animation_tick() >= _last) {
            QCoreApplication::exit(0);
        }
    }

  private:
    const Coinhaven &_widget;
    std::int64_t _last;
};

}  // namespace

int main(int argc, char *argv[]) {
    default_to_offscreen();
    // Talks to the display as the program does.
    choose_display_server({}, {});
    QApplication app(argc, argv);
    set_up_application();
    const std::optional<std::int64_t> frames = frame_limit(QApplication::arguments());
    // A settings folder of its own and a fixed moment mid-shift: every run does the same work.
    const QTemporaryDir settings_root;
    const Moment mid_shift = make_moment(2026, 12, 14, 13, 30);
    Coinhaven widget(SettingsLocations::under(settings_root.path()),
                     [mid_shift] { return mid_shift; });
    // It lives on the stack here: a close must not delete it.
    widget.setAttribute(Qt::WA_DeleteOnClose, false);
    StopAtFrame stop(widget, frames.value_or(0));
    if (frames) {
        QObject::connect(widget.findChild<AmountCanvas *>("amount_canvas"), &AmountCanvas::painted,
                         &stop, &StopAtFrame::painted);
    }
    widget.show();
    return QApplication::exec();
}
