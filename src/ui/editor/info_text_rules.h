#pragma once

#include <QString>

namespace ui::editor {

// The rules the song info, style and custom style screens apply to typed texts.

// "=", "<", ">", the double quote, "&", "+", "@" and "/": never typed into a title or a
// composer (they would break the song-link and page formats the song travels in).
bool isRefusedInfoCharacter(QChar c);
// The text without them: what a paste leaves in the field.
QString withoutRefusedInfoCharacters(QString text);

// The text cut to the whole composed characters that cover its first `units` units (a
// letter with its combining accents is never split); shorter texts unchanged.
QString cutToComposedCharacters(const QString& text, qsizetype units);

// A title as the info screen stores it: trimmed, a leading "The " moved to the back,
// at most 80 units.
QString storedTitle(const QString& typed);
// A composer as stored: trimmed, emoji removed, at most 60 units, and "First Last"
// flipped to "Last First" when it has exactly two blank-separated words.
QString storedComposer(const QString& typed);
// A typed style name: the refused characters removed, trimmed, each word capitalised,
// emoji removed, "8T" and "0S" lowered ("Even 8ths", "70s Rock"), at most 40 units.
QString cleanedCustomStyle(const QString& typed);

}  // namespace ui::editor
