#pragma once

#include "chart/chord_code_store.h"
#include "engine/chord_diagram_setup.h"
#include "engine/midi_generator.h"
#include "engine/settings_store.h"
#include "model/song.h"

#include <QString>
#include <QStringList>

namespace cli {

// The style a code pass runs in when none is asked for.
inline constexpr char kCodePassStyle[] = "Jazz-Medium Swing";

// A generator set up for the chord-code pass over one song, on a settings store of its
// own: a code pass must not write the user's settings, and it reads only the piano-hands
// choice. Both the drawn chart and `zorvi codes` take their codes from here.
class CodePass {
public:
    // `keyDiff`: semitones up, as the chords are shown.
    CodePass(const model::Song& song, const QString& style, bool pianoTwoHands, int keyDiff);
    CodePass(const CodePass&) = delete;
    CodePass& operator=(const CodePass&) = delete;

    engine::MidiGenerator& generator() { return m_generator; }

private:
    engine::MemorySettingsStore m_settings;
    engine::MidiGenerator m_generator;
};

// The chord-diagram codes of a chart in chart order, from the generator's code pass.
// `storedChoice` answers the diagrams chosen for the song's chords (empty: every chord
// at its default position); it is called on the generating thread.
QStringList chartChordCodes(const chart::ChordCodeKey& key,
                            const engine::StoredDiagramChoice& storedChoice = {});

}  // namespace cli
