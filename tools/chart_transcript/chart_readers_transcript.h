#pragma once

#include "foundation/result.h"
#include "model/chart_layout_walk.h"
#include "model/chart_parser.h"
#include "model/song.h"

#include <QString>

// The transcript of the chart model's readers for one chart: the layout walk under three
// rule sets, the parser in two keys, three key differences, folded and unfolded, and the
// chart transposition into four keys.
namespace chart_transcript {

struct ChartReaders {
    void (*walk)(const QString& chart, const model::ChartLayoutRules& rules,
                 model::ChartLayoutHandler& handler);
    foundation::Result<model::ChartParse> (*parse)(const model::Song& song,
                                                   const model::ParseOptions& options);
    QString (*transpose)(const QString& chart, const QString& sourceKey, int semitones);
};

// The readers of the model library.
ChartReaders modelReaders();

// Every event of one walk, positions to the last bit.
QString walkTranscript(const ChartReaders& readers, const QString& chart,
                       const model::ChartLayoutRules& rules);
// Everything a parse of `chart` gives, unset and empty fields told apart.
QString parseTranscript(const foundation::Result<model::ChartParse>& parse, const QString& chart);

// The walk's rule sets: the touch grid, the drawn chart, and the switches each way.
QList<model::ChartLayoutRules> walkRuleSets();

// All of the above for one chart; a parse that gives what an earlier one of the same
// chart gave is written as "same as" that one.
QString chartReadersTranscript(const ChartReaders& readers, const QString& chart);

}  // namespace chart_transcript
