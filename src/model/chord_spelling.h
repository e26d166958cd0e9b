#pragma once

#include <QString>

#include <optional>

namespace model {

// The one reading of the quality spellings musicians write for the chart's own
// qualities. The chart draws, the band plays, the diagrams look up and the editor
// writes what it gives, while a stored chart keeps the text as it was written.
//
// The chart's quality of a written one: the quality itself when it is one of the
// chart's 61 ("-7", "7b9", "h"); else the quality it spells, by the typed spellings of
// the generic families first ("m7b5" -> "h7", "m6" -> "-6", "maj7" -> "^7", "dim" ->
// "o"), then by the words and signs of a keyboard ("Maj7", "M7" and "Δ7" -> "^7", "mi7"
// -> "-7", "sus2" -> "2", "m(maj7)" -> "-^7"), the tensions in a parenthesis with or
// without commas or blanks between them ("7(b9,#11)", "7(b9 #11)" -> "7b9#11"), and in
// any order ("7(#11,b9)" -> "7b9#11"). The empty quality (a major triad) stays
// empty. None for a spelling of no quality of the chart's, and for a free quality
// ("*...*"), which keeps its own reading.
std::optional<QString> chartQualityOf(const QString& written);

}  // namespace model
