#pragma once

#include "model/song.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace chart_transcript {

// One chart as each of its readers reads it, side by side, so that a disagreement shows
// as two lines that differ:
//   written   the bars as written (the parse before unfolding, bars without a chord kept),
//             each chord's quality as the chart's own ("{...}" where the chart has none)
//   drawn     what the chart draws, bar line by bar line, row ends as "/"
//   band      what the band plays, bar by bar with each chord's beats, in a swing and an
//             even style; or "refuses:" and the reason it cannot play the chart
//   diagrams  the drawn chords and the diagram under each, guitar and piano ("-" none)
//   musicxml  each measure's harmonies (kind and degrees) and slash notes (type, dots,
//             duration in divisions)
QString chartReadingsTranscript(const QString& chart);

// The song every reading reads a chart in: titled "Reading", in C.
model::Song readingSong(const QString& chart);

// The accidental of a MusicXML alter: "b" for -1, "#" for 1, none else.
QString alterSign(const QString& alter);

// The index of the code each diagram of the chart drawn in guitar mode took, in drawing
// order, over `codes` in place of its own: the nth code ("=xxxxxx" for a blank one, else
// any code) is drawn with the position 9000 + n, which is read back.
std::vector<int> drawnCodeIndexes(const QString& chart, const QStringList& codes);

}  // namespace chart_transcript
