#pragma once

#include "chords/chord_diagram_setup.h"
#include "engine/midi_generator.h"
#include "engine/settings_store.h"
#include "model/chord_code_key.h"
#include "model/song.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace styles {

// The style a code pass runs in when none is asked for.
inline constexpr char kCodePassStyle[] = "Jazz-Medium Swing";

// A generator set up for the chord-code pass over one song in the built-in styles, on a
// settings store of its own: a code pass must not write the user's settings, and it
// reads only the piano-hands choice. The drawn chart and `zorvi codes` take their codes
// from here.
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

// The chord-diagram codes of a chart in chart order, from the code pass in its default
// style. `storedChoice` answers the diagrams chosen for the song's chords (empty: every
// chord at its default position); it is called on the generating thread.
QStringList chartChordCodes(const model::ChordCodeKey& key,
                            const chords::StoredDiagramChoice& storedChoice = {});

// chartChordCodes with `storedChoice`, as a chart view's code store takes it; whatever
// the choice reads must outlive the generations it runs in.
std::function<QStringList(const model::ChordCodeKey&)> chartCodeGenerator(
    chords::StoredDiagramChoice storedChoice);

}  // namespace styles
