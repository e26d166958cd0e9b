#include "ui/platform/focus_frame.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QWidget>

namespace ui::platform {
namespace {

class InputWatch final : public QObject {
public:
    bool keyboard = false;
    bool focusByKeys = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::FocusIn:
                if (watched == QApplication::focusWidget()) {
                    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                    focusByKeys = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
                }
                break;
            case QEvent::KeyPress:
                set(true);
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::TouchBegin:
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
