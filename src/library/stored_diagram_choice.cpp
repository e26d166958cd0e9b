/*
 * Wraps a song book in a callable that asks it anew at each lookup, so later choices are seen.
 */
#include "library/stored_diagram_choice.h"

#include "library/song_book.h"

namespace library {

engine::StoredDiagramChoice storedDiagramChoice(const SongBook& book) {
    return [&book](const QString& type, const QString& chordText,
                   const QString& songTitle) -> std::optional<qint64> {
        return book.chordDiagram(type, chordText, songTitle);
    };
}

}  // namespace library
