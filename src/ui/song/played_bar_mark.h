#pragma once

#include <QString>

#include <optional>

#include "model/song.h"

namespace ui::song {

// The chart a played bar's mark names, without its marker: the marker the parser puts
// after the bar line that opens the bar, which may be a closing one ("}" before a
// second ending, "]" before a bar that opens no section) as well as "|", "[" or "{".
// A marker anywhere else is left, as it is no bar's.
QString chartWithoutPlayedBarMark(const QString& marked);

// The marked chart of a bar the band plays, carried onto the song's own chart: the mark
// itself when it names that chart, the same bar of it when the mark names the chart
// `semitones` above it (a practice chorus in another key: transposing rewrites chords
// only, so the n-th bar line of the one is the n-th of the other). None when the mark
// belongs to another chart (a song left behind).
std::optional<QString> markOnOwnChart(const QString& marked, const model::Song& song,
                                      int semitones);

}  // namespace ui::song
