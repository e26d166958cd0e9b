#include "ui/platform/keyboard_return.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>

namespace ui::platform {
namespace {

bool isShownAndEnabled(const QWidget* widget) {
    return widget != nullptr && widget->isVisible() && widget->isEnabled();
}

// `widget` or its nearest ancestor that is shown.
QWidget* nearestShown(QWidget* widget) {
    for (QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
        if (at->isVisible()) {
            return at;
        }
        if (at->isWindow()) {
            break;
        }
    }
    return nullptr;
}

bool holds(const QWidget* area, const QWidget* widget) {
    return area != nullptr && widget != nullptr && (area == widget || area->isAncestorOf(widget));
}

class ReturnWatch final : public QObject {
public:
    static constexpr const char* kName = "keyboardReturn";

    // The popup's watch; null when it has none.
    static const ReturnWatch* of(const QWidget& popup) {
        return dynamic_cast<const ReturnWatch*>(
            popup.findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
    }

    ReturnWatch(QWidget& popup, const QWidget* opener)
        : QObject(&popup), m_popup(popup), m_opener(const_cast<QWidget*>(opener)) {
        setObjectName(QLatin1String(kName));
        popup.installEventFilter(this);
        if (popup.isVisible()) {
            m_return = KeyboardReturn::capture(openedFrom());
            m_shown = true;
        }
    }

    const KeyboardReturn& captured() const { return m_return; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_popup) {
            return false;
        }
        if (event->type() == QEvent::Show && !m_shown) {
            m_shown = true;
            m_return = KeyboardReturn::capture(openedFrom());
        } else if (event->type() == QEvent::Hide && m_shown) {
            m_shown = false;
            // Whether the program has the keyboard now, before the desktop hands it on
            // (the application's state follows the window system's events, later).
            m_return.giveBackSoon(&m_popup,
                                  QGuiApplication::applicationState() == Qt::ApplicationActive);
        }
        return false;
    }

private:
    QWidget* openedFrom() const {
        return m_opener != nullptr ? m_opener.data() : m_popup.parentWidget();
    }

    QWidget& m_popup;
    QPointer<QWidget> m_opener;
    KeyboardReturn m_return;
    bool m_shown = false;
};

}  // namespace

KeyboardReturn KeyboardReturn::capture(const QWidget* opener) {
    KeyboardReturn made;
    // Only the keyboard is handed back to it; the widget itself is not changed.
    made.m_opener = const_cast<QWidget*>(opener);
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && !focus->isVisible()) {
        // A window that has just closed (a choice of a sheet opening an alert): the
        // alert gives the keyboard back where that window would have.
        const ReturnWatch* watch = ReturnWatch::of(*focus->window());
        if (watch != nullptr) {
            made.m_control = watch->captured().m_control;
            made.m_hadControl = watch->captured().m_hadControl;
            if (made.m_opener == nullptr) {
                made.m_opener = watch->captured().m_opener;
            }
            return made;
        }
        focus = nullptr;
    }
    made.m_control = focus;
    made.m_hadControl = focus != nullptr;
    return made;
}

QWidget* KeyboardReturn::target() const {
    if (isShownAndEnabled(m_control)) {
        return m_control;
    }
    if (QWidget* page = nearestShown(m_opener)) {
        return page;
    }
    return nearestShown(m_control);
}

void KeyboardReturn::giveBack(const QWidget* closing, const QWidget* inside, bool activate) const {
    QWidget* to = target();
    if (to == nullptr) {
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget();
        modal != nullptr && modal != closing && to->window() != modal) {
        return;
    }
    if (QWidget* popup = QApplication::activePopupWidget();
        popup != nullptr && popup != closing && !holds(popup, to)) {
        return;
    }
    QWidget* window = to->window();
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus->isVisible() && focus->window() != window &&
        !holds(closing, focus)) {
        return;  // another shown window of the program has it
    }
    // Where the window keeps its keyboard, active or not (a choice may have put it in a
    // field of its own while the window was not active).
    QWidget* kept = focus != nullptr && focus->window() == window ? focus : window->focusWidget();
    // The control left hid meanwhile (a choice took it away): Qt passed its keyboard on
    // to the next control of the window, which nobody chose.
    const bool passedOn = m_hadControl && to != m_control && !holds(to, kept);
    const bool lost = kept == nullptr || !kept->isVisible() || holds(inside, kept) || passedOn;
    if (activate && !window->isActiveWindow()) {
        window->activateWindow();
    }
    QWidget* give = lost ? to : kept;
    if (QApplication::focusWidget() != give) {
        give->setFocus(Qt::PopupFocusReason);
    }
}

void KeyboardReturn::giveBackSoon(const QWidget* closing, bool activate) const {
    QMetaObject::invokeMethod(
        qApp,
        [back = *this, closing = QPointer<QWidget>(const_cast<QWidget*>(closing)), activate] {
            back.giveBack(closing, nullptr, activate);
        },
        Qt::QueuedConnection);
}

void returnKeyboardOnClose(QWidget& popup, const QWidget* opener) {
    if (ReturnWatch::of(popup) == nullptr) {
        new ReturnWatch(popup, opener);  // owned by the popup
    }
}

}  // namespace ui::platform
