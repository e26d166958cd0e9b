#pragma once

#include "engine/generation_run.h"
#include "engine/midi_generator.h"

namespace engine {

// Pass state the harmony pass shares with the writing pass.
struct HarmonyState {
    bool transition = false;
    bool bSection = false;
    bool parity = true;
    bool opening = true;
    bool qualityErrorShown = false;
    int previousTop = 0;
    int previousBottom = 0;
};

// Writes the comping of one chord: a rhythm of the harmony part chosen by the
// chord's beat code and the musical situation, filled with a voicing in the
// instrument's range nearest to the previous one.
class HarmonyPass {
public:
    // `style` is the generation's style or its layer; a layer follows the pre-style
    // rule of the style it is played over (the run's).
    HarmonyPass(GenerationRun& run, ZorviProStyle& style) : m_run(run), m_style(style) {}

    // False when the chord cannot be written (no rhythm, no voicing in range).
    bool append(QByteArray& track, const PerformanceBar& bar, const model::Chord& chord,
                const QString& genericQuality, HarmonyState& state, int barNumber, bool chordFont);

    // Note number of a voicing note for a chord root, in the song's key.
    int transposePianoNote(int voicingNote, const QString& root) const;

private:
    // The rhythm table's key of a chord: pre-style prefix, beat code, two-bar variant,
    // no-chord mark and a two-set style's transition (whose filler it writes).
    QString rhythmKey(QByteArray& track, const model::Chord& chord, HarmonyState& state) const;
    // The voicings of a chord's quality. An unknown quality is told once and plays the
    // no-chord voicings (and their rhythms where the table has them); null when the
    // table has none.
    const QVector<Voicing>* voicingsFor(const PerformanceBar& bar, const model::Chord& chord,
                                        const QString& genericQuality, HarmonyState& state,
                                        QStringList& patterns, bool chordFont) const;
    // Fills the pattern's voicing letters ('m', and 'q' for a second voicing); false
    // when no voicing fits.
    bool voice(QString& pattern, const QVector<Voicing>& voicings, const PerformanceBar& bar,
               const model::Chord& chord, HarmonyState& state);
    const Voicing* chooseVoicing(const QVector<Voicing>& voicings, const QString& root,
                                 bool nearest, int previousTop);
    QString fill(const QString& pattern, const Voicing& voicing, const QString& root,
                 QChar letter) const;
    int rootValueOf(const QString& root) const;

    GenerationRun& m_run;
    ZorviProStyle& m_style;
    mutable QString m_cachedRoot;  // the last root and its value in the song's key
    mutable int m_cachedRootValue = 0;
};

}  // namespace engine
