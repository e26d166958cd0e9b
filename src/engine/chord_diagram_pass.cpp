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

// The playback settings a code generation sets aside (choruses 2, the rest 0, the
// key of the chorus that plays in practice mode) and puts back however it ends.
class SavedPlaybackSettings {
public:
    explicit SavedPlaybackSettings(MidiGenerator& generator)
        : m_generator(generator),
          m_choruses(generator.choruses()),
          m_loopTimes(generator.loopTimes()),
          m_startingBar(generator.startingMeasureNumber()),
          m_loopStart(generator.loopStartMeasureNumber()),
          m_loopEnd(generator.loopEndMeasureNumber()),
          m_practiceKeys(generator.practiceKeys()),
          m_keyDiff(generator.keySignatureDiff()) {
        generator.setChoruses(2);
        generator.setLoopTimes(0);
        generator.setStartingMeasureNumber(0);
        generator.setLoopStartMeasureNumber(0);
        generator.setLoopEndMeasureNumber(0);
        generator.setPracticeKeys(0);
        generator.setKeySignatureDiff(m_keyDiff + generator.keySignatureDifferenceForPractice());
    }
    ~SavedPlaybackSettings() {
        m_generator.setChoruses(m_choruses);
        m_generator.setLoopTimes(m_loopTimes);
        m_generator.setStartingMeasureNumber(m_startingBar);
        m_generator.setLoopStartMeasureNumber(m_loopStart);
        m_generator.setLoopEndMeasureNumber(m_loopEnd);
        m_generator.setPracticeKeys(m_practiceKeys);
        m_generator.setKeySignatureDiff(m_keyDiff);
    }
    SavedPlaybackSettings(const SavedPlaybackSettings&) = delete;
    SavedPlaybackSettings& operator=(const SavedPlaybackSettings&) = delete;

private:
    MidiGenerator& m_generator;
    int m_choruses, m_loopTimes, m_startingBar, m_loopStart, m_loopEnd, m_practiceKeys, m_keyDiff;
};

}  // namespace

void MidiGenerator::calculatePrimitiveMeasureNumbers(qsizetype songBarCount) {
    QStringList positions;
    positions.reserve(m_chordFontMarks.size());
    for (const MeasureMark& mark : m_chordFontMarks)
        positions.append(
            model::pointStringForMarkedChordProgression(mark.progression).value_or(""));
    QMutexLocker lock(&m_diagramLock);
    if (songBarCount == 0 || positions.isEmpty()) {
        m_printedBarNumbers.clear();
        return;
    }
    m_printedBarNumbers.calculate(positions, songBarCount);
}

bool MidiGenerator::generateSongMeasuresArrayForChordDiagrams() {
    QMutexLocker lock(&generationLock());
    model::ParseOptions options;
    options.keySignatureDiff = m_keySignatureDiff;
    options.unfoldingRepeats = true;
    options.forChordDiagrams = true;
    const auto parse = model::createChorusArray(m_song, options);
    if (!parse.ok() || parse->bars.isEmpty())
        return false;
    GenerationRun run = newRun();
    run.songMeasures = parse->bars;
    run.sections = sectionBarsOf(parse->results);
    run.choruses = 2;
    int startingBar = 0;
    const auto bars = createWholeSongMeasuresArray(run, 0, 0, 0, startingBar, true);
    if (!bars.ok() || bars->isEmpty())
        return false;
    m_center.post(kSongBarsArrayNotification, nullptr,
                  {{kSongBarsArrayKey, QVariant::fromValue(*bars)}});
    calculatePrimitiveMeasureNumbers(run.songMeasures.size());
    return true;
}

QStringList MidiGenerator::generateChordCodesForFont(int font) {
    QMutexLocker lock(&generationLock());
    m_generatingChordCodes = true;
    const chords::DiagramDisplay display = chords::diagramDisplayForFont(font);
    QStringList codes;
    {
        SavedPlaybackSettings saved(*this);
        GenerationRun run = newRun();
        if (generate(run, true)) {
            calculatePrimitiveMeasureNumbers(run.songMeasures.size());
            chords::ChordCodesInput input;
            input.wholeSongBars.reserve(m_wholeSongBars.size());
            for (const PerformanceBar& bar : m_wholeSongBars)
                input.wholeSongBars.append(bar.bar);
            input.songBarCount = run.songMeasures.size();
            input.outroStartMeasure = run.sections.outroStart;
            input.stopMeasure = run.sections.stop;
            input.chordFontMarkCount = m_chordFontMarks.size();
            input.pianoTwoHands =
                m_settings.value(foundation::settings::kPlayerPianoChordsTwoHands.name()).toBool();
            chords::DiagramContext context;
            context.spelling = chords::DiagramSpelling::chart();
            context.storedChoice = m_storedDiagramChoice;
            context.songTitle = m_song.title;
            QMutexLocker diagramLock(&m_diagramLock);
            codes = chords::chordCodes(display, input, m_printedBarNumbers, context);
        }
    }
    if (codes.isEmpty())
        codes.append(chords::placeholderChordCode(display));
    {
        QMutexLocker diagramLock(&m_diagramLock);
        m_chordCodes = codes;
    }
    m_generatingChordCodes = false;
    return codes;
}

QStringList MidiGenerator::chordCodesArray() const {
    QMutexLocker lock(&m_diagramLock);
    return m_chordCodes;
}

void MidiGenerator::resetChordCodesArray() {
    if (m_generatingChordCodes)
        return;
    QMutexLocker lock(&m_diagramLock);
    m_chordCodes.clear();
}

int MidiGenerator::primitiveMeasureNumberForBarCounter(int barCounter) const {
    QMutexLocker lock(&m_diagramLock);
    return m_printedBarNumbers.primitiveMeasureNumberForBarCounter(barCounter,
                                                                   m_loopStartMeasureNumber);
}

}  // namespace engine
