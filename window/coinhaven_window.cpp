// The window's own behaviour: placement, pages, pinning, Escape and corners.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include "display/amount_canvas.h"
#include "display/progress_canvas.h"
#include "platform/rounded_corners.h"
#include "platform/screen_watcher.h"
#include "style/style.h"
#include "window/coinhaven.h"
#include "window/constants.h"
#include "window/escape_key.h"
#include "window/texts.h"
#include "window/title_bar.h"
#include "window/window_menu.h"
#include "window/window_placement.h"

namespace {

constexpr int CORNERS_AFTER_PAGE_SWITCH_MS = 30;

// The icon ships in "assets" beside the program's own files, wherever a link to it was started.
const QString &icon_file() {
    static const QString path =
        QDir(QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath())
            .filePath(QStringLiteral("assets/goldmere.ico"));
    return path;
}

}  // namespace

void Coinhaven::_configure_window() {
    setWindowTitle(texts::APP_NAME);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, qcolor(COLORS.window));
    setPalette(colours);
    if (QFileInfo::exists(icon_file())) {
        QApplication::setWindowIcon(QIcon(icon_file()));
    }
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowFlag(Qt::WindowStaysOnTopHint, counts_as_on(config_data.topmost));
    _fix_size(MAIN_HEIGHT);
    move(start_position(config_data.x, config_data.y));
}

// A fixed size also keeps the user from resizing the window. Qt asks X11 window managers for
// sizes in steps of round(scale factor) device pixels above a base size of 0, so at 1.5 a
// window manager would make the 585 device pixels of the width 584; a base of the size itself
// leaves the size as it is.
void Coinhaven::_fix_size(int height) {
    setFixedSize(WINDOW_WIDTH, height);
    setBaseSize(WINDOW_WIDTH, height);
}

void Coinhaven::_bind_events() {
    connect(_title_bar, &TitleBar::dragged_to, this, &Coinhaven::_drag_to);
    connect(_title_bar, &TitleBar::drag_finished, this, &Coinhaven::_schedule_save);
    connect(_title_bar, &TitleBar::page_clicked, this, &Coinhaven::_toggle_page);
    connect(_title_bar, &TitleBar::pin_clicked, this, &Coinhaven::_toggle_topmost);
    connect(_title_bar, &TitleBar::close_clicked, this, &Coinhaven::destroy);
    connect(_menu, &WindowMenu::page_requested, this, &Coinhaven::_toggle_page);
    connect(_menu, &WindowMenu::pin_requested, this, &Coinhaven::_toggle_topmost);
    connect(_menu, &WindowMenu::quit_requested, this, &Coinhaven::destroy);
    for (TextVariable *field : {&salary_var, &workdays_var, &start_var, &end_var}) {
        connect(field, &TextVariable::written, this, &Coinhaven::_schedule_save);
    }
    connect(_amount_canvas, &AmountCanvas::resized, this, &Coinhaven::_layout_amount_canvas);
    _amount_canvas->installEventFilter(this);
    connect(_progress_canvas, &ProgressCanvas::resized, this, &Coinhaven::_draw_progress);
    // Escape acts whichever element has the focus, the fields included. Only a fresh press
    // counts: a held key repeats, and its repeats would go on from the page it returned to (or
    // the menu it closed) and close the widget.
    connect(new EscapeKey(this), &EscapeKey::pressed, this, &Coinhaven::_handle_escape);
    // The menu from the keyboard too, so that every action is there without a mouse.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                &Coinhaven::_open_menu_from_keyboard);
    }
    connect(new ScreenWatcher(this), &ScreenWatcher::changed, this, &Coinhaven::_keep_within_reach);
}

// The user's own move makes the new place the main page's too.
void Coinhaven::_drag_to(QPoint top_left) {
    _lift.reset();
    move(top_left);
}

// The start rule again, after any change of the screens: a window whose grip no screen holds any
// more moves to the default place, saved there as a drag would be.
void Coinhaven::_keep_within_reach() {
    // While a display is being reconfigured there may be no screen at all for a moment; the
    // change that follows places the window.
    if (QGuiApplication::screens().isEmpty()) {
        return;
    }
    const QPoint reachable = reachable_position(pos());
    if (reachable != pos()) {
        _drag_to(reachable);
        _schedule_save();
    }
}

QPoint Coinhaven::_main_page_place() const {
    return _lift ? _lift->from : pos();
}

// The part of the window's screen that panels leave free: the screen that holds its title bar.
QRect Coinhaven::_free_area() const {
    const QScreen *holder = QGuiApplication::screenAt(pos() + title_bar_grip().center());
    if (!holder) {
        holder = screen();
    }
    return holder ? holder->availableGeometry() : QRect();
}

// A double click on the amount opens the settings, as the page button does.
bool Coinhaven::eventFilter(QObject *watched, QEvent *event) {
    if (watched == _amount_canvas && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        _toggle_page();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A right click anywhere but in a field, whose own edit menu takes its clicks, reaches the
// window: its elements have no menus of their own.
void Coinhaven::contextMenuEvent(QContextMenuEvent *event) {
    if (event->reason() == QContextMenuEvent::Keyboard) {
        _open_menu_from_keyboard();
        return;
    }
    _menu->open_at(event->globalPos(), settings_open, _is_on_top());
}

// In a field the keys open the field's edit menu, as its right click does; elsewhere the window's
// menu opens below the title.
void Coinhaven::_open_menu_from_keyboard() {
    // Some window systems send the Menu key as a request for a menu before the key itself.
    if (QApplication::activePopupWidget()) {
        return;
    }
    if (auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget())) {
        const QPoint middle = field->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, middle, field->mapToGlobal(middle));
        QApplication::sendEvent(field, &request);
        return;
    }
    _menu->open_at(
        mapToGlobal(QPoint(TITLE_BAR_LEFT + TITLE_INDENT, TITLE_BAR_TOP + TITLE_BAR_HEIGHT)),
        settings_open, _is_on_top());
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
    _main_page->setVisible(!settings_open);
    _settings_page->setVisible(settings_open);
    // With no other element to take it, Qt leaves the focus in the hidden field, and keys typed
    // on the main page would edit a setting out of sight.
    QWidget *const focused = QApplication::focusWidget();
    if (!settings_open && focused && _settings_page->isAncestorOf(focused)) {
        focused->clearFocus();
    }
    _title_bar->show_page(settings_open);
    // The window grows and shrinks downwards: its top-left corner stays where it was, unless the
    // settings page would reach below its screen's free area; then the window goes up just
    // enough, and back down with the main page unless it was moved in between.
    _fix_size(settings_open ? SETTINGS_HEIGHT : MAIN_HEIGHT);
    if (settings_open) {
        const QPoint fitted(top_left.x(), top_within(top_left.y(), SETTINGS_HEIGHT, _free_area()));
        if (fitted != top_left) {
            _lift = Lift{top_left, fitted};
        }
        move(fitted);
    } else {
        move(_lift && _lift->to == top_left ? _lift->from : top_left);
        _lift.reset();
    }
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
    _title_bar->show_on_top(on_top);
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
    round_window_corners(reinterpret_cast<void *>(winId()), devicePixelRatioF(), *functions);
}
