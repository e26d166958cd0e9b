#include "ui/platform/focus_frame.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace ui::platform {
namespace {

class InputWatch final : public QObject {
public:
    bool keyboard = false;
    bool focusByKeys = false;
    // The last input was Tab or Shift+Tab.
    bool tabbing = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::FocusIn:
                if (watched == QApplication::focusWidget()) {
                    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                    // Qt moves the focus on "by Tab" too when the focused control hides
                    // (a clicked Stop going with the controls into Full Screen): that
                    // is not the keys.
                    focusByKeys = tabbing && (reason == Qt::TabFocusReason ||
                                              reason == Qt::BacktabFocusReason);
                }
                break;
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                tabbing = key == Qt::Key_Tab || key == Qt::Key_Backtab;
                set(true);
                break;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::TouchBegin:
                // After a press the focus is no longer where the keys put it, seen or not.
                tabbing = false;
                focusByKeys = false;
                set(false);
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void set(bool fromKeys) {
        if (fromKeys == keyboard) {
            return;
        }
        keyboard = fromKeys;
        if (QWidget* focused = QApplication::focusWidget()) {
            focused->update();
        }
    }
};

InputWatch& inputWatch() {
    static InputWatch* const watch = [] {
        auto* made = new InputWatch;  // owned by the application, which it watches
        made->setParent(qApp);
        qApp->installEventFilter(made);
        return made;
    }();
    return *watch;
}

}  // namespace

bool showsKeyboardFocus() {
    return inputWatch().keyboard;
}

bool focusCameByKeys() {
    return inputWatch().focusByKeys;
}

}  // namespace ui::platform
