#pragma once

#include "model/chart_layout_walk.h"
#include "model/chart_parser.h"

#include <QString>

// The chart readers as they were before they shared model::ChartLexer, kept to prove
// that the lexer-based readers give the same results (chart_readers_compare_test).
namespace legacy {

void walkChartLayout(const QString& chart, const model::ChartLayoutRules& rules,
                     model::ChartLayoutHandler& handler);
foundation::Result<model::ChartParse> createChorusArray(const model::Song& song,
                                                        const model::ParseOptions& options);
QString transposeChordProgression(const QString& chart, const QString& sourceKey, int semitones);

}  // namespace legacy
