#pragma once

#include <QString>
#include <QStringView>

#include <optional>

#include "model/song.h"

// What a text of the library may hold: a song's fields, a playlist's name, a style's
// name. Decided here once for every way in (typing, song links, pages, song files, the
// command line), so that nothing enters that the library's files cannot keep: the
// files are XML property lists, which have no form for U+0000 to U+001F (but tab, line
// feed and carriage return), U+FFFE, U+FFFF or a surrogate outside a pair, and a file
// holding one is not read again at the next start. A field is one line besides (no
// chart token, title or name holds a tab or a line end), so every control character
// is refused.
namespace model {

bool isFieldText(QStringView text);

// The first character `text` may not hold, as "U+FFFE"; empty when there is none.
QString firstRefusedCharacter(QStringView text);

// A field of a song that is not field text: its name as messages give it ("title",
// "composer", "composer last name", "style", "key", "time signature", "chart",
// "transposition", "player style", "tempo", "choruses") and the character.
struct RefusedField {
    QString field;
    QString character;
};
// The first such field of `song`, or none.
std::optional<RefusedField> refusedField(const Song& song);

}  // namespace model
