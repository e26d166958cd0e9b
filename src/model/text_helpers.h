#pragma once

#include <QString>
#include <QStringList>

namespace model {

// Small text operations shared across the program. Positions and lengths count UTF-16
// units. A null QString stands for a missing text where the result differs.

// Whether `part` occurs in `text`; an empty part never occurs.
bool contains(const QString& text, const QString& part);
bool containsAnyOfTheStringsInArray(const QString& text, const QStringList& parts);

// Every trailing blank (" ") removed.
QString removeTrailingSpaces(const QString& text);
// Leading and trailing blanks (" " only) removed; missing or all blanks give "".
QString stringByTrimmingSpaces(const QString& text);
// Leading blanks removed; missing or all blanks give "".
QString stringByTrimmingPreceedingSpaces(const QString& text);

// Each of "?", ":", "/", "=", "*", "&" and "+" replaced by "_".
QString safeFilename(const QString& text);

// Title capitalisation: words split at white space and line breaks, each non-empty
// word's first character capitalised (the rest kept: "mcCoy" gives "McCoy"), one blank
// after every word but the last.
QString zorviCapitalizedString(const QString& text);

// The first character capitalised, "#" for a digit; null for an empty text.
QString firstLetterOfSongTitle(const QString& title);

// Semitones of an instrument transposition setting: "Bb" 2, "Eb" 9, "F" 7, "G" 5,
// anything else 0.
int valueOfGlobalTranspositionString(const QString& setting);

// "|M", "[M" and "{M" back to "|", "[" and "{", where those are the chart's bar lines.
QString stringByRemovingPositionMarkers(const QString& text);

// Percent-escaped UTF-8: every character a URL may not hold, and "?=&+(),"; "" for a
// missing or empty text.
QString escapedStringForURL(const QString& text);
// Every "=" removed; "" for a missing text.
QString cleanedStringForURL(const QString& text);

// The class name of a style display name: " ", "-", "–", "/" and ":" removed
// ("Jazz-Medium Swing" gives "JazzMediumSwing").
QString styleAsClassName(const QString& styleName);

// The first n units when the text is longer, else the text.
QString stringOfMaxLength(const QString& text, qsizetype n);

// A hexadecimal MIDI volume ("7F") moved by n, kept in 0 to 127, written in lower case
// with at least two digits: "69" by -10 gives "5f".
QString changeHexVolumeBy(const QString& hexVolume, int n);

// Drops the composed character sequences starting in U+2100 to U+26FF or with a code
// point in U+1D000 to U+1F77F.
QString stringByRemovingEmoji(const QString& text);

// A title as a web search wants it: article in front, cut before "(", a trailing
// " 1" to " 9" dropped (titles of 5 or more units), blanks trimmed.
QString cleanTitleForSearchOnTheWeb(const QString& title);

// Chord-diagram table keys: roots (C, Db, D, Eb, E, F, F#, G, Ab, A, Bb, B; "" for a
// missing root) and qualities (null for a missing quality).
QString chordDiagramNormalizedRoot(const QString& root);
QString chordDiagramNormalizedQuality(const QString& quality);
// Chord-scale table key of a quality; null for a missing quality.
QString chordScalesNormalizedQuality(const QString& quality);
// The chart's own quality family of a typed spelling ("m7" gives "-7", "" gives "maj").
QString genericQualityFromQuality(const QString& quality);

// A note name respelled for a chord on `root` ("C#" respells "F" as "E#").
QString chordDiagrmInversionNormalizedToRoot(const QString& note, const QString& root);

}  // namespace model
