/*
 * Connects the two painted canvases to Qt's accessibility framework. One factory is registered
 * with Qt, which calls it with a class name and an object and gets back an interface wrapped
 * around that canvas. The interfaces keep no figures of their own: each reading is fetched from
 * the canvas when it is asked for.
 */
#include "display/canvas_accessibility.h"

#include <QAccessibleWidget>

#include "display/amount_canvas.h"
#include "display/progress_canvas.h"

namespace {

// The amount reads as the text the widget gave it, not as an unnamed drawing.
class AmountCanvasAccessibility : public QAccessibleWidget {
  public:
    explicit AmountCanvasAccessibility(AmountCanvas *canvas)
        : QAccessibleWidget(canvas, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return static_cast<AmountCanvas *>(widget())->reading_now();
        }
        return QAccessibleWidget::text(kind);
    }
};

// The bar reads as a progress indicator: its name, the share in percent and that share as the
// status line writes it. It cannot be set from outside.
class ProgressCanvasAccessibility : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit ProgressCanvasAccessibility(ProgressCanvas *canvas)
        : QAccessibleWidget(canvas, QAccessible::ProgressBar) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            // The cast matters: the value interface is the second base, so its address differs
            // from `this`, and the caller turns the void pointer straight back into that base.
            return static_cast<QAccessibleValueInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return canvas()->reading_text_now();
        }
        return QAccessibleWidget::text(kind);
    }

    // On the 0 to 100 scale of the bounds below, not the 0 to 1 share that show_progress takes.
    QVariant currentValue() const override { return canvas()->reading_percent_now(); }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return 100.0; }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return 0.0; }

  private:
    ProgressCanvas *canvas() const { return static_cast<ProgressCanvas *>(widget()); }
};

QAccessibleInterface *canvas_interface(const QString &class_name, QObject *object) {
    // The strings must match the class names in the meta-objects; after a rename the canvas would
    // silently lose its interface. The match is also what justifies the static_cast.
    if (class_name == QLatin1String("AmountCanvas")) {
        return new AmountCanvasAccessibility(static_cast<AmountCanvas *>(object));
    }
    if (class_name == QLatin1String("ProgressCanvas")) {
        return new ProgressCanvasAccessibility(static_cast<ProgressCanvas *>(object));
    }
    // Null tells Qt that this factory does not handle the class, so it looks further.
    return nullptr;
}

}  // namespace

void install_canvas_accessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(canvas_interface);
        return true;
    }();
    Q_UNUSED(installed);
}
