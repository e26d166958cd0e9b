/*
 * Answers the player's questions and applies its settings by calling the generator, with no state
 * of its own beyond three references, so the generator, the style registry and the settings store
 * must outlive it. Most calls are handed straight on. The default tempo is looked up through a
 * newly created style, and the bar marks are converted to the position timer's type.
 */
#include "player/generator_adapter.h"

#include "engine/midi_generator.h"
#include "model/text_helpers.h"

namespace player {

int GeneratorAdapter::defaultTempoForCurrentStyle() const {
    // The registry is asked by class name, so the display name is reduced first: "Jazz-Medium
    // Swing" becomes "JazzMediumSwing". The style is created just to read its tempo, and a null
    // result gives 0.
    const auto style = m_styles.create(model::styleAsClassName(m_generator.style()), m_store);
    return style ? style->defaultTempo() : 0;
}

int GeneratorAdapter::tempo() const {
    return m_generator.tempo();
}
int GeneratorAdapter::keySignatureDiff() const {
    return m_generator.keySignatureDiff();
}
int GeneratorAdapter::introEndMeasureNumber() const {
    return m_generator.introEndMeasureNumber();
}
int GeneratorAdapter::choruses() const {
    return m_generator.choruses();
}
int GeneratorAdapter::loopTimes() const {
    return m_generator.loopTimes();
}
QString GeneratorAdapter::style() const {
    return m_generator.style();
}
QString GeneratorAdapter::songChordProgression() const {
    return m_generator.song().chordProgression;
}
QString GeneratorAdapter::songKeySignature() const {
    return m_generator.song().keySignature;
}

void GeneratorAdapter::setStartingMeasureNumber(int bar) {
    m_generator.setStartingMeasureNumber(bar);
}
void GeneratorAdapter::setChoruses(int choruses) {
    m_generator.setChoruses(choruses);
}
void GeneratorAdapter::setPracticeKeys(int semitones) {
    m_generator.setPracticeKeys(semitones);
}
void GeneratorAdapter::setPracticeTempo(int bpm) {
    m_generator.setPracticeTempo(bpm);
}
void GeneratorAdapter::setKeySignatureDifferenceForPractice(int semitones) {
    m_generator.setKeySignatureDifferenceForPractice(semitones);
}
void GeneratorAdapter::clearLoop() {
    // Count and both bounds go back to 0 together, so no old bar range is left for a later loop
    // count to pick up.
    m_generator.setLoopTimes(0);
    m_generator.setLoopStartMeasureNumber(0);
    m_generator.setLoopEndMeasureNumber(0);
}

std::optional<QByteArray> GeneratorAdapter::generateMidiData() {
    return m_generator.generateMidiData();
}

std::vector<audio::PositionTimer::BarMark> GeneratorAdapter::measureMarks() const {
    std::vector<audio::PositionTimer::BarMark> marks;
    const auto& generated = m_generator.measureMarksArray();
    marks.reserve(size_t(generated.size()));
    // The order of the generator's marks is kept; each beat is converted to double for the timer.
    for (const engine::MeasureMark& mark : generated)
        marks.push_back({double(mark.beat), mark.progression});
    return marks;
}

QStringList GeneratorAdapter::countInMarks() const {
    return m_generator.countInMarksArray();
}

}  // namespace player
