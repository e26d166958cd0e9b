#pragma once

#include <QString>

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

}  // namespace chart_transcript
