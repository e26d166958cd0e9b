#pragma once

#include "audio/position_timer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace audio {

// What the MIDI player needs of the accompaniment generator: its settings for a
// start, the file, and the marks the position timer follows. The player module
// adapts the generator to it; tests give a fake.
class PlaybackGenerator {
public:
    virtual ~PlaybackGenerator() = default;

    virtual int tempo() const = 0;
    virtual int keySignatureDiff() const = 0;
    virtual int introEndMeasureNumber() const = 0;
    virtual int choruses() const = 0;
    virtual int loopTimes() const = 0;
    virtual QString style() const = 0;
    virtual QString songChordProgression() const = 0;
    virtual QString songKeySignature() const = 0;

    virtual void setStartingMeasureNumber(int bar) = 0;
    virtual void setChoruses(int choruses) = 0;
    virtual void setPracticeKeys(int semitones) = 0;
    virtual void setPracticeTempo(int bpm) = 0;
    virtual void setKeySignatureDifferenceForPractice(int semitones) = 0;
    // Loop count, loop start and loop end back to 0.
    virtual void clearLoop() = 0;

    // The Standard MIDI File of the song, or nothing when generation failed (the
    // generator has told the user why).
    virtual std::optional<QByteArray> generateMidiData() = 0;
    // The marks the last generation left.
    virtual std::vector<PositionTimer::BarMark> measureMarks() const = 0;
    virtual QStringList countInMarks() const = 0;
};

}  // namespace audio
