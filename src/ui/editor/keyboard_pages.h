#pragma once

#include <QString>

#include <array>
#include <optional>

namespace ui::editor {

// The chart editor keyboard has 33 character keys; a page gives each key its code.
inline constexpr int kKeyboardKeyCount = 33;
using KeyboardPage = std::array<QString, kKeyboardKeyCount>;

// The chord page: roots, accidentals and quality parts typed as shown, and five image keys.
const KeyboardPage& chordPage();
// The symbol page: every key an image that sends its code.
const KeyboardPage& symbolPage();

// The key image of a code ("T44" -> "time_signature_44w"); none for a typed key.
std::optional<QString> keyImageName(const QString& code);
// Every code that has a key image, with its image, in a fixed order.
const std::array<std::pair<QString, QString>, 38>& keyImageNames();

// What an image key is called for a screen reader ("Time Signature 4/4", "Coda"); empty
// for a typed key, whose title says it.
QString keyAccessibleName(const QString& code);

// The minor key shows and types "m" in place of the dash under "USE_M_FOR_MINOR".
QString keyTitle(const QString& code, bool useMForMinor);

// What a character key does when pressed: send a code to the editor or type text.
struct KeyPress {
    bool sendsCode = false;
    QString text;  // the code, or the text typed at the insertion point
};
// The press of the key at `index` on `page`; none for the hidden key.
std::optional<KeyPress> keyPress(const KeyboardPage& page, int index, bool useMForMinor);

}  // namespace ui::editor
