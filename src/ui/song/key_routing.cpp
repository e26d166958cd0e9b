#include "ui/song/key_routing.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "ui/platform/focus_frame.h"
#include "ui/platform/progress_overlay.h"
#include "ui/player/player_glass_tray.h"

namespace ui::song {
namespace {

bool isInBlockingOverlay(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (const auto* overlay = qobject_cast<const ui::platform::ProgressOverlay*>(w)) {
            return overlay->blocksInput();
        }
    }
    return false;
}

bool isInTray(const QWidget& widget) {
    for (const QWidget* w = &widget; w != nullptr; w = w->parentWidget()) {
        if (qobject_cast<const ui::player::PlayerGlassTray*>(w) != nullptr) {
            return true;
        }
    }
    return false;
}

// The keys that move a one-line field's caret.
bool isCaretKey(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return false;
    }
}

bool isPageKey(int key) {
    return key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

}  // namespace

KeyUse useOfKey(const QWidget& focused, QKeyCombination key) {
    if (key.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return KeyUse::None;
    }
    const int code = key.key();
    if (const auto* line = qobject_cast<const QLineEdit*>(&focused);
        line != nullptr && qobject_cast<const QComboBox*>(line->parentWidget()) == nullptr) {
        if (isPageKey(code)) {
            return KeyUse::None;
        }
        if (isCaretKey(code)) {
            return line->text().isEmpty() ? KeyUse::None : KeyUse::Typing;
        }
        return KeyUse::Typing;
    }
    if (qobject_cast<const QLineEdit*>(&focused) || qobject_cast<const QTextEdit*>(&focused) ||
        qobject_cast<const QPlainTextEdit*>(&focused) ||
        qobject_cast<const QAbstractSpinBox*>(&focused)) {
        return KeyUse::Typing;
    }
    if (const auto* box = qobject_cast<const QComboBox*>(&focused)) {
        if (box->isEditable()) {
            return KeyUse::Typing;
        }
        return code == Qt::Key_Space || isCaretKey(code) || isPageKey(code) ? KeyUse::Own
                                                                            : KeyUse::None;
    }
    if (code == Qt::Key_Space) {
        // A button reached with Tab is pressed with Space; one merely clicked last is
        // not (Space then plays, as a user expects), in the tray as anywhere.
        return qobject_cast<const QAbstractButton*>(&focused) && platform::focusCameByKeys()
                   ? KeyUse::Own
                   : KeyUse::None;
    }
    // An open tray page's keys are its own: its slider, segments and steps take the
    // arrows, and no key of the page turns the song under it.
    return isInTray(focused) ? KeyUse::Own : KeyUse::None;
}

KeyTaker keyTaker(const QWidget* focused, QKeyCombination key, bool pedalCommand) {
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
        isInBlockingOverlay(focused)) {
        return KeyTaker::Nobody;
    }
    const KeyUse use = focused != nullptr ? useOfKey(*focused, key) : KeyUse::None;
    if (use == KeyUse::Typing) {
        return KeyTaker::FocusedControl;
    }
    if (pedalCommand) {
        return KeyTaker::Pedal;
    }
    return use == KeyUse::Own ? KeyTaker::FocusedControl : KeyTaker::Window;
}

}  // namespace ui::song
