/*
 * Runs the MIDI generator over a chart just to obtain its chord-diagram codes. Each request builds
 * a temporary song and a new pass, so nothing carries over between charts.
 */
#include "styles/code_pass.h"

#include "foundation/settings_keys.h"
#include "styles/style_catalog.h"

namespace styles {

// The generator is handed m_settings, which is declared before it and so is built first and
// destroyed last.
CodePass::CodePass(const model::Song& song, const QString& style, bool pianoTwoHands, int keyDiff)
    : m_generator(builtinStyles(), m_settings) {
    m_settings.setValue(foundation::settings::kPlayerPianoChordsTwoHands.name(), pianoTwoHands);
    m_generator.setSong(song);
    m_generator.setStyle(style);
    m_generator.setTempo(120);
    m_generator.setChoruses(1);
    m_generator.setKeySignatureDiff(keyDiff);
}

QStringList chartChordCodes(const model::ChordCodeKey& key,
                            const chords::StoredDiagramChoice& storedChoice) {
    model::Song song;
    song.title = key.title;
    song.keySignature = key.keySignature;
    song.chordProgression = key.chart;
    CodePass pass(song, QString::fromLatin1(kCodePassStyle), key.twoHands, key.transposition);
    // Has to be set before the codes are generated, since the generator consults it for them.
    pass.generator().setStoredDiagramChoice(storedChoice);
    return pass.generator().generateChordCodesForFont(key.font);
}

std::function<QStringList(const model::ChordCodeKey&)> chartCodeGenerator(
    chords::StoredDiagramChoice storedChoice) {
    // The returned function owns its copy of the choice, so the caller's may go away.
    return [storedChoice = std::move(storedChoice)](const model::ChordCodeKey& key) {
        return chartChordCodes(key, storedChoice);
    };
}

}  // namespace styles
