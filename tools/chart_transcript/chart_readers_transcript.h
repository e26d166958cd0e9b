#pragma once

#include <QString>

// The transcript of the chart model's readers for one chart: the layout walk under three
// rule sets, the parser in two keys, three key differences, folded and unfolded, and the
// chart transposition into four keys.
namespace chart_transcript {

// The walk, the parses and the transpositions of one chart; a parse that gives what an
// earlier one of the same chart gave is written as "same as" that one.
QString chartReadersTranscript(const QString& chart);

}  // namespace chart_transcript
