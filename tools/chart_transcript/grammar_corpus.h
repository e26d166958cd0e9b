#pragma once

#include <QStringList>

namespace chart_transcript {

// Charts over everything the chart text can hold: every kind of token of the grammar
// (chords plain, with a parenthesised quality, with commas and blanks in it, slash,
// free, invisible and alternate chords, the cell signs, marks, endings, signs, meters,
// staff texts, size marks, the marker, vertical spaces, the end sign, every bar line),
// each in every place where the readers' rules differ: in mid-section, after a
// section's first bar, after a blank bar, after a meter change and under one, twice in a
// row, at a row's start, in endings, after a closing line and before every kind of bar
// line, the chart's last among them. Then charts the band cannot play (meters a style
// refuses, bars whose chords do not fill them), each once.
QStringList grammarCharts();

}  // namespace chart_transcript
