// The generator's service to the chord-diagram displays: the bar list of the strips,
// the chart's diagram codes and the printed bar numbers.
#include "engine/midi_generator.h"

#include "engine/engine_notifications.h"
#include "foundation/notification_center.h"
#include "foundation/settings_keys.h"
#include "model/chart_geometry.h"
#include "model/chart_parser.h"

namespace engine {

namespace {

// What a chord-diagram generation plays of the playback settings: two choruses from
// the start, no loop, no practice keys, in the key of the chorus that plays in practice
// mode.
GenerationRequest chordDiagramRequest(GenerationRequest request, int practiceKeyDiff) {
    request.choruses = 2;
    request.loop = {};
    request.startingBar = 0;
    request.practiceKeys = 0;
    // The practice difference is added to the one already in the request. The request is a copy,
    // so the caller's own stays as it was.
    request.keySignatureDiff += practiceKeyDiff;
    return request;
}

}  // namespace

// Expects the caller to hold the generation lock, since m_chordFontMarks is read before
// m_diagramLock is taken. Must not be called with m_diagramLock held, because it takes that lock
// itself.
void MidiGenerator::calculatePrimitiveMeasureNumbers(qsizetype songBarCount) {
    QStringList positions;
    positions.reserve(m_chordFontMarks.size());
    // A mark without a point still adds an empty text, so the positions stay in step with the
    // marks.
    for (const MeasureMark& mark : m_chordFontMarks)
        positions.append(model::pointStringForMarkedChordProgression(mark.text()).value_or(""));
    QMutexLocker lock(&m_diagramLock);
    if (songBarCount == 0 || positions.isEmpty()) {
        // Without bars or marks the numbers are emptied, so those of an earlier chart do not
        // linger.
        m_printedBarNumbers.clear();
        return;
    }
    m_printedBarNumbers.calculate(positions, songBarCount);
}

bool MidiGenerator::generateSongMeasuresArrayForChordDiagrams() {
    QMutexLocker lock(&generationLock());
    return diagramBarsUnderLock();
}

// The song and key are stored under the same lock that covers the generation, so they cannot
// change under one that holds it. They stay in place for later calls.
bool MidiGenerator::generateSongMeasuresArrayForChordDiagrams(const model::Song& song,
                                                              int keySignatureDiff) {
    QMutexLocker lock(&generationLock());
    m_song = song;
    m_keySignatureDiff = keySignatureDiff;
    return diagramBarsUnderLock();
}

// The caller must hold the generation lock. The chart is unfolded into one chorus, from which the
// two-chorus bar list is built and posted. On false nothing was posted, and m_unfolding and the
// printed numbers keep their earlier values.
bool MidiGenerator::diagramBarsUnderLock() {
    model::ParseOptions options;
    options.keySignatureDiff = m_keySignatureDiff;
    options.unfoldingRepeats = true;
    options.forChordDiagrams = true;
    const auto parse = model::createChorusArray(m_song, options);
    if (!parse.ok() || parse->bars.isEmpty())
        return false;
    // The strips' bar list keeps the practice keys and the chart's own key.
    GenerationRequest request = settingsRequest();
    request.choruses = 2;
    request.startingBar = 0;
    GenerationRun run = newRun(std::move(request));
    // The unfolded bars and the section ends go into the run first, because the whole-song list is
    // built from them.
    run.songMeasures = parse->bars;
    run.sections = sectionBarsOf(parse->results);
    const auto bars = createWholeSongMeasuresArray(run, 0, 0, 0, run.startingBar, true);
    if (!bars.ok() || bars->isEmpty())
        return false;
    {
        // The block ends the lock before the post and before calculatePrimitiveMeasureNumbers,
        // which would otherwise take it a second time on this thread.
        QMutexLocker diagrams(&m_diagramLock);
        m_unfolding = {run.sections, run.songMeasures.size()};
    }
    m_center.post(kSongBarsArrayNotification, nullptr,
                  {{kSongBarsArrayKey, QVariant::fromValue(*bars)}});
    calculatePrimitiveMeasureNumbers(run.songMeasures.size());
    return true;
}

// Generates the song with the diagram request and turns its bars into codes for the font. If the
// generation fails, the codes come from the parsed chart alone. The codes are both stored and
// returned, with a placeholder standing in when there are none.
QStringList MidiGenerator::generateChordCodesForFont(int font) {
    QMutexLocker lock(&generationLock());
    // While this is set, resetChordCodesArray does nothing.
    m_generatingChordCodes = true;
    const chords::DiagramDisplay display = chords::diagramDisplayForFont(font);
    QStringList codes;
    {
        const GenerationRequest request =
            chordDiagramRequest(settingsRequest(), m_keySignatureDifferenceForPractice);
        // The request is copied into the run, so the same one can serve the second run if this
        // generation fails.
        GenerationRun run = newRun(request);
        const bool generated = generate(run, true).has_value();
        m_tempo = run.tempo;  // the tempo as played, as after a playback generation
        chords::ChordCodesInput input;
        input.pianoTwoHands =
            m_settings.value(foundation::settings::kPlayerPianoChordsTwoHands.name()).toBool();
        chords::DiagramContext context;
        context.spelling = chords::DiagramSpelling::chart();
        context.storedChoice = m_storedDiagramChoice;
        context.songTitle = m_song.title;
        if (generated) {
            // Must come before chordCodes, which reads the numbers, and before the diagram lock
            // below, which this call takes for itself.
            calculatePrimitiveMeasureNumbers(run.songMeasures.size());
            input.wholeSongBars.reserve(m_wholeSongBars.size());
            for (const PerformanceBar& bar : m_wholeSongBars)
                input.wholeSongBars.append(bar.bar);
            input.songBarCount = run.songMeasures.size();
            input.outroStartMeasure = run.sections.outroStart;
            input.stopMeasure = run.sections.stop;
            input.chordFontMarkCount = m_chordFontMarks.size();
            // Held through chordCodes because m_printedBarNumbers is shared with the displays'
            // lookups.
            QMutexLocker diagramLock(&m_diagramLock);
            codes = chords::chordCodes(display, input, m_printedBarNumbers, context);
        } else {
            // The band refuses the chart (a meter the style cannot play, a bar its
            // chords do not fill): the diagrams are still the chart's chords' own.
            GenerationRun chart = newRun(request);
            // The fallback counts in a local object, so it needs no lock and leaves
            // m_printedBarNumbers as it was.
            chords::PrintedBarNumbers numbers;
            if (chartBarsForDiagrams(chart, input, numbers))
                codes = chords::chordCodes(display, input, numbers, context);
        }
    }
    // Ensures that the display gets at least one code, even for a chart that cannot be parsed.
    if (codes.isEmpty())
        codes.append(chords::placeholderChordCode(display));
    {
        QMutexLocker diagramLock(&m_diagramLock);
        m_chordCodes = codes;
    }
    m_generatingChordCodes = false;
    return codes;
}

// Fills the input and the numbers straight from the chart, without generating the parts. Every
// false return comes before either is written to.
bool MidiGenerator::chartBarsForDiagrams(GenerationRun& run, chords::ChordCodesInput& input,
                                         chords::PrintedBarNumbers& numbers) {
    model::ParseOptions options;
    options.keySignatureDiff = run.request.keySignatureDiff;
    options.unfoldingRepeats = true;
    options.forChordDiagrams = true;
    const auto parse = model::createChorusArray(run.song, options);
    // The size limit is checked before the bars are multiplied into choruses.
    if (!parse.ok() || parse->bars.isEmpty() || parse->bars.size() > model::kMaxUnfoldedBars)
        return false;
    run.songMeasures = parse->bars;
    run.sections = sectionBarsOf(parse->results);
    int startingBar = 0;
    const auto bars = createWholeSongMeasuresArray(run, 0, 0, 0, startingBar, true);
    if (!bars.ok())
        return false;
    // The bars' places on the chart, as the writing pass marks them.
    QStringList positions;
    for (const PerformanceBar& bar : *bars) {
        input.wholeSongBars.append(bar.bar);
        // Every bar goes into wholeSongBars, but just the marked ones get a position. With 64 bars
        // of which 40 are marked, the input holds 64 bars and a mark count of 40. The empty text
        // for an unreadable point keeps that count right.
        if (!bar.bar.markedChordProgression.isEmpty()) {
            positions.append(
                model::pointStringForMarkedChordProgression(bar.bar.markedChordProgression.text())
                    .value_or(""));
        }
    }
    numbers.calculate(positions, run.songMeasures.size());
    input.songBarCount = run.songMeasures.size();
    input.outroStartMeasure = run.sections.outroStart;
    input.stopMeasure = run.sections.stop;
    input.chordFontMarkCount = positions.size();
    return true;
}

// Returns a copy made under the lock, so a display can go on using it while new codes are stored.
QStringList MidiGenerator::chordCodesArray() const {
    QMutexLocker lock(&m_diagramLock);
    return m_chordCodes;
}

void MidiGenerator::resetChordCodesArray() {
    // The reset is dropped, not postponed: the generation under way replaces the array when it
    // ends.
    if (m_generatingChordCodes)
        return;
    QMutexLocker lock(&m_diagramLock);
    m_chordCodes.clear();
}

int MidiGenerator::primitiveMeasureNumberForBarCounter(int barCounter) const {
    // Keeps the numbers from being recalculated in the middle of the lookup.
    QMutexLocker lock(&m_diagramLock);
    return m_printedBarNumbers.primitiveMeasureNumberForBarCounter(barCounter,
                                                                   m_loopStartMeasureNumber);
}

}  // namespace engine
