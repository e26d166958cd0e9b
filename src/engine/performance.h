#pragma once

#include "foundation/result.h"
#include "model/marked_progression.h"
#include "model/measure.h"
#include "model/song.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace engine {

// Where a played bar starts (in quarter notes from the start of the file) and its
// highlight, "+" in front at a chorus start. The highlight is kept as its bar's
// (the chart shared by every bar and the place of its bar line), so a long
// performance costs a mark per bar, not a chart text per bar; text() builds the
// marked text when a screen needs it.
struct MeasureMark {
    float beat = 0;
    model::MarkedProgression progression;

    MeasureMark() = default;
    MeasureMark(float at, model::MarkedProgression highlight)
        : beat(at), progression(std::move(highlight)) {}
    MeasureMark(float at, QString text) : beat(at), progression(std::move(text)) {}

    QString text() const { return progression.text(); }
    // The first bar of a chorus: its text begins with "+" (the chart's first
    // character is the text's), seen without building the text.
    bool startsChorus() const { return progression.chart().startsWith(QLatin1Char('+')); }
    bool operator==(const MeasureMark&) const = default;
};

// A bar of the performance. Bars that need no transposition keep the identity of
// their bar in the unfolded chart (so every chorus plays "the same bar"); copies
// made by a transposition or for the closing bar get an identity of their own.
struct PerformanceBar {
    model::Measure bar;
    int identity = -1;
    int source = -1;  // index in the unfolded chart; -1 for the closing bar
};

// Everything one playback generation depends on besides the styles and the
// settings store: the player fills it, the generator reads nothing else of it.
struct GenerationRequest {
    struct Loop {
        int startBar = 0;  // from 1; 0: no loop
        int endBar = 0;
        int times = 0;  // how often the bars repeat; 0: no loop
    };

    model::Song song;
    QString style;             // display name, "Jazz-Medium Swing"
    int tempo = 0;             // bpm; below 40 plays at 100
    int choruses = 1;          // ignored while a loop is set (the loop's times count)
    int keySignatureDiff = 0;  // semitones the chart is played up
    Loop loop;
    int practiceKeys = 0;   // semitones added each chorus
    int practiceTempo = 0;  // bpm added each chorus
    int startingBar = 0;    // from 1; 0 the start
    // "COUNT_IN_BARS" (0 none, 1 two bars, 2 two bars from 141 bpm, 3 a pickup);
    // unset: the settings store's value.
    std::optional<int> countInBars;
    // Fixes the pattern and voicing choices (tests, `zorvi generate --seed`); unset,
    // they come from the system's random source.
    std::optional<quint32> seed;
};

// A chorus as the practice settings play it. Each part is set only while that setting
// is on, so a display shows what changes from chorus to chorus and nothing else.
struct PracticeChorus {
    std::optional<int> tempo;    // bpm, while the tempo rises each chorus
    std::optional<QString> key;  // the key's name, while the key moves each chorus
    int keyDifference = 0;       // semitones from the first chorus's key (12, then 1 on)
    bool operator==(const PracticeChorus&) const = default;
};

// What a generation made: the Standard MIDI File and the marks the position display
// follows, or the reason there is no file.
struct Performance {
    QByteArray midi;                         // empty when the generation failed
    QList<MeasureMark> barMarks;             // in play order
    QStringList countInMarks;                // "beat=label"
    QList<PerformanceBar> bars;              // the bar list that was written
    int introEndBar = 0;                     // the intro's last bar (from 1); 0 without an intro
    QList<PracticeChorus> choruses;          // every chorus (a loop's repeats), the first first
    std::optional<foundation::Error> error;  // key and finished message of a refusal

    bool ok() const { return !midi.isEmpty(); }
};

}  // namespace engine
