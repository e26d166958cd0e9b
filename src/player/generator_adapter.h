#pragma once

#include "audio/playback_generator.h"

namespace engine {
class MidiGenerator;
class SettingsStore;
class StyleRegistry;
}  // namespace engine

namespace player {

// The accompaniment generator as the MIDI player sees it.
class GeneratorAdapter final : public audio::PlaybackGenerator {
public:
    // `styles` and `store` are the ones the generator creates its styles from.
    GeneratorAdapter(engine::MidiGenerator& generator, const engine::StyleRegistry& styles,
                     engine::SettingsStore& store)
        : m_generator(generator), m_styles(styles), m_store(store) {}

    engine::MidiGenerator& generator() const { return m_generator; }
    // The default tempo of the generator's current style; 0 when it names no style.
    int defaultTempoForCurrentStyle() const;

    int tempo() const override;
    int keySignatureDiff() const override;
    int introEndMeasureNumber() const override;
    int choruses() const override;
    int loopTimes() const override;
    QString style() const override;
    QString songChordProgression() const override;
    QString songKeySignature() const override;

    void setStartingMeasureNumber(int bar) override;
    void setChoruses(int choruses) override;
    void setPracticeKeys(int semitones) override;
    void setPracticeTempo(int bpm) override;
    void setKeySignatureDifferenceForPractice(int semitones) override;
    void clearLoop() override;

    std::optional<QByteArray> generateMidiData() override;
    std::vector<audio::PositionTimer::BarMark> measureMarks() const override;
    QStringList countInMarks() const override;

private:
    engine::MidiGenerator& m_generator;
    const engine::StyleRegistry& m_styles;
    engine::SettingsStore& m_store;
};

}  // namespace player
