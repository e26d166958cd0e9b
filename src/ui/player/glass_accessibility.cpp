/*
 * Tells Qt's accessibility layer how to present the player's hand-painted widgets to assistive
 * tools. Once installed, the factory is called by Qt with a class name and an object, and answers
 * with an interface for the classes it knows or with null for the rest. The interfaces keep no
 * copy of the state: each query reads the live widget. Actions travel the other way, through the
 * widget's own methods, so that listeners get the signals they would get from a mouse or a key.
 */
#include "ui/player/glass_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include "ui/player/control_bar_button.h"
#include "ui/player/glass_slider.h"

namespace ui::player {
namespace {

class GlassSliderAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit GlassSliderAccessible(GlassSlider* slider)
        : QAccessibleWidget(slider, QAccessible::Slider) {}

    // Callers reach the value methods only through this cast. The second base sits at another
    // address than the first, so the pointer must be converted to it before it becomes a void
    // pointer.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return slider()->accessibilityValue();
        }
        return QAccessibleWidget::text(t);
    }

    // The list replaces the inherited one, which is why the focus action is named here; doAction
    // leaves that one to the base class.
    QStringList actionNames() const override {
        return {increaseAction(), decreaseAction(), setFocusAction()};
    }
    void doAction(const QString& name) override {
        if (name == increaseAction()) {
            slider()->accessibilityIncrement();
        } else if (name == decreaseAction()) {
            slider()->accessibilityDecrement();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

    QVariant currentValue() const override { return static_cast<double>(slider()->value()); }
    void setCurrentValue(const QVariant& value) override {
        // setValue reports nothing, so the signal is sent here for listeners to follow the change,
        // as after a drag.
        slider()->setValue(static_cast<float>(value.toDouble()));
        Q_EMIT slider()->valueChangedByUser(slider()->value());
    }
    QVariant maximumValue() const override { return 1.0; }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override {
        return static_cast<double>(slider()->accessibilityIncrementValue());
    }

private:
    GlassSlider* slider() const { return static_cast<GlassSlider*>(widget()); }
};

// A bar button is a push button whose "selected" look (the play button's pause icon
// while the band plays, a setting button's page open) is its checked state, so that a
// screen reader hears what the eye sees.
class ControlBarButtonAccessible final : public QAccessibleWidget {
public:
    explicit ControlBarButtonAccessible(ControlBarButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isSelected();
        s.pressed = button()->isDown();
        return s;
    }

    QString text(QAccessible::Text t) const override {
        const QString own = QAccessibleWidget::text(t);
        // A name found by the base class wins; the button's text stands in only when that name is
        // empty.
        return t == QAccessible::Name && own.isEmpty() ? button()->text() : own;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            if (button()->isEnabled()) {
                // click() goes through the button's normal press and release, so the same handlers
                // run as for the mouse.
                button()->click();
            }
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    ControlBarButton* button() const { return static_cast<ControlBarButton*>(widget()); }
};

// Qt asks first with the object's own class name and then with those of its base classes, so a
// subclass of one of these widgets is matched too. Null lets the search go on.
QAccessibleInterface* glassRoles(const QString& className, QObject* object) {
    if (className == QLatin1String("ui::player::ControlBarButton")) {
        if (auto* button = qobject_cast<ControlBarButton*>(object)) {
            return new ControlBarButtonAccessible(button);
        }
    }
    if (className == QLatin1String("ui::player::GlassSlider")) {
        if (auto* slider = qobject_cast<GlassSlider*>(object)) {
            return new GlassSliderAccessible(slider);
        }
    }
    // The bar is a tool bar of buttons, the tray a panel of one page's controls. The
    // name first: an object of a library built without type information (the web
    // engine's) must not be cast.
    const bool bar = className == QLatin1String("ui::player::PlayerControls");
    if (!bar && className != QLatin1String("ui::player::PlayerGlassTray")) {
        return nullptr;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    return new QAccessibleWidget(widget, bar ? QAccessible::ToolBar : QAccessible::Pane);
}

}  // namespace

void installGlassAccessibility() {
    // The static initialiser runs on the first call only, so each slider's constructor can call
    // this without installing the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(glassRoles);
        return true;
    }();
    (void)installed;
}

}  // namespace ui::player
