#pragma once

#include <QtGui/qwindowdefs.h>
#include <QAbstractNativeEventFilter>
#include <QObject>

class QWindow;

// Tells when a shown window cannot be seen although Qt counts it as exposed and goes on painting
// it: other windows cover all of it, the screen is locked, the session is switched away or the
// display is off. (Minimised or on another desktop the window is not exposed, and Qt knows that
// itself.) X11 tells a window that asks whether it is fully obscured, which holds without a
// compositor, a lock screen being a window like any other; Windows tells of the session's lock
// and switch and of the display's power. Elsewhere it never tells.
class WindowOcclusion : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    // Asks the window system about the native window that `window` has now (a widget's has one
    // once it was shown or asked for its winId()).
    WindowOcclusion(QWindow *window, QObject *parent);
    ~WindowOcclusion() override;

    bool occluded() const { return _covered || _session_away || _display_off; }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *result) override;

  signals:
    void changed(bool occluded);

  private:
    void _ask_for_events();
    // Sets one of the reasons and tells when the sum of them changed.
    void _set(bool WindowOcclusion::*reason, bool value);

    WId _window;
    bool _covered = false;
    bool _session_away = false;
    bool _display_off = false;
    void *_display_notification = nullptr;
};
