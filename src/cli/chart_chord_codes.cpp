/*
 * Works out the chord codes of a chart from its key alone: the key's fields fill a song, the song
 * is parsed for diagrams, and the bars go to the engine as a whole song.
 */
#include "cli/chart_chord_codes.h"

#include "engine/chord_codes.h"
#include "model/chart_parser.h"

namespace cli {

QStringList chartChordCodes(const chart::ChordCodeKey& key) {
    model::Song song;
    song.title = key.title;
    song.keySignature = key.keySignature;
    song.chordProgression = key.chart;
    model::ParseOptions options;
    options.forChordDiagrams = true;
    options.keySignatureDiff = key.transposition;
    const auto parse = model::createChorusArray(song, options);
    // Chosen before the parse is checked, because the placeholder for an unreadable chart depends
    // on it too.
    const engine::DiagramDisplay display = engine::diagramDisplayForFont(key.font);
    if (!parse.ok()) {
        return {engine::placeholderChordCode(display)};
    }
    engine::ChordCodesInput input;
    input.wholeSongBars = parse->bars;
    input.songBarCount = parse->bars.size();
    // The mark count equals the number of bars.
    input.chordFontMarkCount = parse->bars.size();
    input.pianoTwoHands = key.twoHands;
    engine::DiagramContext context;
    context.spelling = engine::DiagramSpelling::chart();
    context.songTitle = key.title;
    return engine::chordCodes(display, input, engine::PrintedBarNumbers{}, context);
}

}  // namespace cli
