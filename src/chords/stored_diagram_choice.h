#pragma once

#include "chords/chord_diagram_setup.h"

namespace chords {

// The reader of a song's chosen chord diagrams, answered from a store's per-song
// choices: `book.chordDiagram(type, chordText, songTitle)` gives the stored index or
// nothing (the library's SongBook is such a store). The store must outlive the reader.
template <class ChoiceStore>
StoredDiagramChoice storedDiagramChoice(const ChoiceStore& book) {
    return [&book](const QString& type, const QString& chordText,
                   const QString& songTitle) -> std::optional<qint64> {
        return book.chordDiagram(type, chordText, songTitle);
    };
}

}  // namespace chords
