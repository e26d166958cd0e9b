/*
 * Decides whether a text can be stored as a field and names the character that stands in the way.
 * Both text functions refuse characters below U+0020 themselves and leave the rest to
 * PropertyList; refusedField runs them over a song's texts and reports the first field that fails.
 */
#include "model/field_text.h"

#include <initializer_list>
#include <utility>

#include "foundation/property_list.h"

namespace model {
namespace {

// Pads to four hex digits, so a tab gives "U+0009".
QString codeOf(QChar c) {
    return QStringLiteral("U+") +
           QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
}

}  // namespace

bool isFieldText(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20) {
            return false;
        }
    }
    return foundation::PropertyList::isXmlText(text);
}

QString firstRefusedCharacter(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20) {
            return codeOf(c);
        }
    }
    return foundation::PropertyList::firstNonXmlCharacter(text);
}

std::optional<RefusedField> refusedField(const Song& song) {
    // The pairs point into the song, copying no text, and the list's order decides which field is
    // named when several fail.
    const std::initializer_list<std::pair<const char*, const QString*>> fields = {
        {"title", &song.title},
        {"composer", &song.composer},
        {"composer last name", &song.composerLastName},
        {"style", &song.style},
        {"key", &song.keySignature},
        {"time signature", &song.timeSignature},
        {"chart", &song.chordProgression},
        {"transposition", &song.transposition},
        {"player style", &song.playerStyle},
        {"tempo", &song.playerTempo},
        {"choruses", &song.playerChoruses},
    };
    for (const auto& [name, text] : fields) {
        if (!isFieldText(*text)) {
            return RefusedField{QString::fromLatin1(name), firstRefusedCharacter(*text)};
        }
    }
    return std::nullopt;
}

}  // namespace model
