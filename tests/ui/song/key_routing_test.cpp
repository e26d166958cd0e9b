// Who takes a key in the song screen's window: the rule over the kinds of control that
// may have the keyboard and the keys a pedal or the screen may want (the tray's own keys
// are app.tray_keys_screen's, through the screen).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "ui/song/key_routing.h"

namespace song_screen_test {
namespace {

using ui::song::KeyTaker;
using ui::song::KeyUse;

struct UseCase {
    const char* control;
    std::function<std::unique_ptr<QWidget>()> make;
    QKeyCombination key;
    KeyUse use;
};

std::unique_ptr<QWidget> lineWith(const char* text) {
    auto field = std::make_unique<QLineEdit>();
    field->setText(QString::fromUtf8(text));
    return field;
}

TEST(KeyRouting, EachControlKeepsTheKeysItHasAUseFor) {
    const auto empty = [] { return lineWith(""); };
    const auto typed = [] { return lineWith("Bossa"); };
    const auto area = [] { return std::make_unique<QTextEdit>(); };
    const auto spin = [] { return std::make_unique<QSpinBox>(); };
    const auto button = [] { return std::make_unique<QPushButton>(); };
    const auto plain = [] { return std::make_unique<QWidget>(); };
    const UseCase cases[] = {
        // An empty one-line field has no use for the arrows, nor any field for the pages.
        {"an empty field", empty, QKeyCombination(Qt::Key_Right), KeyUse::None},
        {"an empty field", empty, QKeyCombination(Qt::Key_Left), KeyUse::None},
        {"an empty field", empty, QKeyCombination(Qt::Key_Up), KeyUse::None},
        {"an empty field", empty, QKeyCombination(Qt::Key_PageUp), KeyUse::None},
        {"an empty field", empty, QKeyCombination(Qt::Key_PageDown), KeyUse::None},
        {"an empty field", empty, QKeyCombination(Qt::Key_Space), KeyUse::Typing},
        {"an empty field", empty, QKeyCombination(Qt::Key_A), KeyUse::Typing},
        // With text it keeps its caret keys, and still has no use for the pages.
        {"a field with text", typed, QKeyCombination(Qt::Key_Left), KeyUse::Typing},
        {"a field with text", typed, QKeyCombination(Qt::Key_Right), KeyUse::Typing},
        {"a field with text", typed, QKeyCombination(Qt::Key_Home), KeyUse::Typing},
        {"a field with text", typed, QKeyCombination(Qt::ShiftModifier, Qt::Key_Left),
         KeyUse::Typing},
        {"a field with text", typed, QKeyCombination(Qt::Key_PageUp), KeyUse::None},
        {"a field with text", typed, QKeyCombination(Qt::Key_PageDown), KeyUse::None},
        // Ctrl, Alt and Meta make no key any control's (Ctrl+Q, Ctrl+F stay the window's).
        {"a field with text", typed, QKeyCombination(Qt::ControlModifier, Qt::Key_Left),
         KeyUse::None},
        // Text entry of several lines and spin boxes keep every key.
        {"a text area", area, QKeyCombination(Qt::Key_PageDown), KeyUse::Typing},
        {"a text area", area, QKeyCombination(Qt::Key_Right), KeyUse::Typing},
        {"a spin box", spin, QKeyCombination(Qt::Key_Up), KeyUse::Typing},
        // A button merely clicked leaves Space and the arrows to the window.
        {"a button", button, QKeyCombination(Qt::Key_Space), KeyUse::None},
        {"a button", button, QKeyCombination(Qt::Key_Right), KeyUse::None},
        {"a plain widget", plain, QKeyCombination(Qt::Key_PageDown), KeyUse::None},
    };
    for (const UseCase& c : cases) {
        const std::unique_ptr<QWidget> control = c.make();
        EXPECT_EQ(ui::song::useOfKey(*control, c.key), c.use)
            << c.control << ", key " << QKeySequence(c.key).toString().toStdString();
    }
}

TEST(KeyRouting, TypingBeatsAPedalAndAPedalBeatsTheWindow) {
    const auto typed = lineWith("Bossa");
    const auto empty = lineWith("");
    const QWidget plain;
    struct TakerCase {
        const char* what;
        const QWidget* focused;
        QKeyCombination key;
        bool pedalCommand;
        KeyTaker taker;
    };
    const TakerCase cases[] = {
        {"Left in a field with text, a pedal's", typed.get(), QKeyCombination(Qt::Key_Left), true,
         KeyTaker::FocusedControl},
        {"Left in an empty field, a pedal's", empty.get(), QKeyCombination(Qt::Key_Left), true,
         KeyTaker::Pedal},
        {"PgUp in a field with text, a pedal's", typed.get(), QKeyCombination(Qt::Key_PageUp), true,
         KeyTaker::Pedal},
        {"PgUp in a field with text, no pedal's", typed.get(), QKeyCombination(Qt::Key_PageUp),
         false, KeyTaker::Window},
        {"Right with nothing focused, a pedal's", nullptr, QKeyCombination(Qt::Key_Right), true,
         KeyTaker::Pedal},
        {"Right on a plain widget, no pedal's", &plain, QKeyCombination(Qt::Key_Right), false,
         KeyTaker::Window},
    };
    for (const TakerCase& c : cases) {
        EXPECT_EQ(ui::song::keyTaker(c.focused, c.key, c.pedalCommand), c.taker) << c.what;
    }
}

}  // namespace
}  // namespace song_screen_test
