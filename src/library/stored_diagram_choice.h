#pragma once

#include "engine/chord_diagram_setup.h"

namespace library {

class SongBook;

// The generator's reader of a song's chosen chord diagrams, answered from the book's
// per-song choices (type, chord text, song title). The book must outlive the reader.
engine::StoredDiagramChoice storedDiagramChoice(const SongBook& book);

}  // namespace library
