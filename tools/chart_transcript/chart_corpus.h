#pragma once

#include <QString>
#include <QStringList>

namespace chart_transcript {

// The charts the transcripts cover, each once, in this order: every prefix of the model
// fuzz corpus's charts (the readers' rules differ most where a chart ends), the
// Exercises, the new-song templates, the chart texts written in the test sources, the
// grammar corpus (grammar_corpus.h), then
// `randomCount` random charts of a fixed seed.
QStringList corpusCharts(const QString& sourceDir, int randomCount);

}  // namespace chart_transcript
