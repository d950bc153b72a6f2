// The window's own behaviour: placement, dragging, pages, pinning, Escape and corners.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>
#include <QWindow>

#include "amount_canvas.h"
#include "coinhaven.h"
#include "constants.h"
#include "progress_canvas.h"
#include "rounded_corners.h"
#include "style.h"
#include "title_button.h"
#include "title_menu.h"
#include "window_placement.h"

namespace {

constexpr int CORNERS_AFTER_PAGE_SWITCH_MS = 30;

// The icon ships in "assets" beside the program's own files, wherever a link to it was started.
const QString &icon_file() {
    static const QString path =
        QDir(QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath())
            .filePath(QStringLiteral("assets/goldmere.ico"));
    return path;
}

// Where the platform cannot place windows (native Wayland) the compositor has to move it.
bool can_place_windows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

void Coinhaven::_configure_window() {
    setWindowTitle(QString::fromLatin1(APP_NAME));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, qcolor(COLORS.window));
    setPalette(colours);
    if (QFileInfo::exists(icon_file())) {
        QApplication::setWindowIcon(QIcon(icon_file()));
    }
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowFlag(Qt::WindowStaysOnTopHint, counts_as_on(config_data.topmost));
    setFixedSize(WINDOW_WIDTH, MAIN_HEIGHT);  // also keeps the user from resizing it
    move(start_position(config_data.x, config_data.y));
}

void Coinhaven::_bind_events() {
    titlebar->installEventFilter(this);
    title_label->installEventFilter(this);
    title_menu->open_on_right_click(titlebar);
    title_menu->open_on_right_click(title_label);
    for (TextVariable *field : {&salary_var, &workdays_var, &start_var, &end_var}) {
        connect(field, &TextVariable::written, this, &Coinhaven::_schedule_save);
    }
    connect(amount_canvas, &AmountCanvas::resized, this, &Coinhaven::_layout_amount_canvas);
    amount_canvas->installEventFilter(this);
    connect(progress_canvas, &ProgressCanvas::resized, this, &Coinhaven::_draw_progress);
    // A window shortcut acts whichever element has the focus, the fields included.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &Coinhaven::_handle_escape);
}

bool Coinhaven::eventFilter(QObject *watched, QEvent *event) {
    auto *mouse = dynamic_cast<QMouseEvent *>(event);
    if (!mouse) {
        return QWidget::eventFilter(watched, event);
    }
    if (watched == titlebar || watched == title_label) {
        // Taken here, a press on the label never reaches the title bar behind it as well.
        // Qt sends the second press of a double click as a double click; it starts a drag too.
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                if (mouse->button() == Qt::LeftButton) {
                    _start_drag(mouse);
                    return true;
                }
                break;
            case QEvent::MouseMove:
                if (mouse->buttons().testFlag(Qt::LeftButton)) {
                    _drag_window(mouse);
                    return true;
                }
                break;
            case QEvent::MouseButtonRelease:
                if (mouse->button() == Qt::LeftButton) {
                    _finish_drag(mouse);
                    return true;
                }
                break;
            default:
                break;
        }
    } else if (watched == amount_canvas && event->type() == QEvent::MouseButtonDblClick &&
               mouse->button() == Qt::LeftButton) {
        _toggle_page();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Coinhaven::_start_drag(QMouseEvent *event) {
    if (!can_place_windows()) {
        windowHandle()->startSystemMove();
        return;
    }
    _drag_origin = DragOrigin{event->globalPosition().toPoint(), pos()};
}

// The window follows the pointer by exactly the distance it moved since the press; the
// pointer stays grabbed while the button is held, so a fast drag cannot lose the window.
void Coinhaven::_drag_window(QMouseEvent *event) {
    if (!_drag_origin) {
        return;
    }
    move(_drag_origin->window + (event->globalPosition().toPoint() - _drag_origin->pointer));
}

void Coinhaven::_finish_drag(QMouseEvent *) {
    _drag_origin.reset();
    _schedule_save();
}

void Coinhaven::_handle_escape() {
    if (settings_open) {
        _toggle_page();
    } else {
        destroy();
    }
}

void Coinhaven::_toggle_page() {
    const QPoint top_left = pos();
    settings_open = !settings_open;
    main_page->setVisible(!settings_open);
    settings_page->setVisible(settings_open);
    // With no other element to take it, Qt leaves the focus in the hidden field, and keys typed
    // on the main page would edit a setting out of sight.
    QWidget *const focused = QApplication::focusWidget();
    if (!settings_open && focused && settings_page->isAncestorOf(focused)) {
        focused->clearFocus();
    }
    page_button->setText(settings_open ? QStringLiteral("返回") : QStringLiteral("设置"));
    // The window grows and shrinks downwards: its top-left corner stays where it was.
    setFixedSize(WINDOW_WIDTH, settings_open ? SETTINGS_HEIGHT : MAIN_HEIGHT);
    move(top_left);
    QTimer::singleShot(CORNERS_AFTER_PAGE_SWITCH_MS, this, &Coinhaven::_apply_rounded_window);
}

void Coinhaven::_toggle_topmost() {
    const bool on_top = !_is_on_top();
    // Through QWidget the flag would destroy and recreate the native window, hiding it and
    // losing its corner shape; the native window takes it in place, and the widget is told.
    if (QWindow *window = windowHandle()) {
        window->setFlag(Qt::WindowStaysOnTopHint, on_top);
        overrideWindowFlags(window->flags());
    } else {
        setWindowFlag(Qt::WindowStaysOnTopHint, on_top);
    }
    pin_button->setText(on_top ? QStringLiteral("置顶") : QStringLiteral("普通"));
    _schedule_save();
}

bool Coinhaven::_is_on_top() const {
    const Qt::WindowFlags flags = windowHandle() ? windowHandle()->flags() : windowFlags();
    return flags.testFlag(Qt::WindowStaysOnTopHint);
}

void Coinhaven::_apply_rounded_window() {
    const auto functions = load_corner_functions();
    if (!functions) {
        return;
    }
    // A size set a moment ago by a page switch must be in force before it is measured.
    QCoreApplication::sendPostedEvents();
    round_window_corners(reinterpret_cast<void *>(winId()), *functions);
}
