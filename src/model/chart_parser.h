#pragma once

#include "foundation/result.h"
#include "model/measure.h"
#include "model/song.h"

#include <QList>
#include <QString>

namespace model {

class ErrorSink;

// Localisation keys of the parse errors.
inline constexpr char kEmptyRepeatError[] = "PLAYER_EMPTY_REPEAT_ERROR";
inline constexpr char kInvisibleError[] = "PLAYER_INVISIBLE_ERROR";
inline constexpr char kTooManyRepeatsError[] = "PLAYER_TOO_MANY_REPEATS_ERROR";
// An empty chart: the parse gives nothing and nobody is told (never sent to a sink).
inline constexpr char kEmptyChartError[] = "PARSE_EMPTY_CHART";

struct ParseOptions {
    // Semitones to move the chart up, 0 to 12; 12 respells every root in the song's
    // own key (number notation). 0 leaves the roots as written.
    int keySignatureDiff = 0;
    // Lay the chart out in playing order: repeats and jumps unfolded, at most
    // kMaxUnfoldedBars bars.
    bool unfoldingRepeats = false;
    // Keep the bars written without a chord (blank cells after a bar line that opens a
    // bar: "|", "[" or "{") as bars without chords, with their marks, as the chart shows
    // them; a repeat sign may then close such a bar. Blank cells after a closing "}" or
    // "]" only fill out the row and are no bar, unless an ending or a rehearsal mark
    // stands on them. Playback leaves them all out.
    bool keepingEmptyBars = false;
    // Keep errors away from the sink (the parse still fails).
    bool forChordDiagrams = false;
    // Shown the key of a parse error unless forChordDiagrams; may be null.
    ErrorSink* errorSink = nullptr;
};

// Positions the parse reports beside its bars (bar-list indexes).
struct ParseResults {
    qsizetype introEndMeasureNumber = 0;    // 999 when "*i"/"*v" had no later mark
    qsizetype outroStartMeasureNumber = 0;  // with a single "Q": the coda bar
    qsizetype codaMeasureNumber = 0;        // with a single "Q": the coda bar
    qsizetype stopMeasureNumber = 0;        // the "U" bar, moved by unfolded jumps
};

struct ChartParse {
    QList<Measure> bars;
    ParseResults results;
};

// Parses the song's chord progression into bars in one pass, transposing every root
// and bass by the key difference and marking each bar's highlight. Fails with
// kEmptyChartError (silently) for an empty chart, kEmptyRepeatError for "}" closing a
// bar without chords, kInvisibleError for "W" with no chord before it and, when
// unfolding, kTooManyRepeatsError past kMaxUnfoldedBars bars.
foundation::Result<ChartParse> createChorusArray(const Song& song, const ParseOptions& options);

}  // namespace model
