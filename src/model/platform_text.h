#pragma once

#include <QString>

namespace model {

// Text behaviours of the original platform that stored charts and other modules rely
// on, reproduced here once.

// The leading integer of a text: leading blanks (spaces, tabs, line breaks) are
// skipped, then an optional "+" or "-", then the leading decimal digits; no digits
// give 0. Values past the 64-bit range saturate. integerValue(" -12ab") == -12.
qint64 integerValue(const QString& text);

// Every word's first character in its title case, the rest of the word in lower case;
// words are delimited by white space (blanks, tabs, line breaks), which is kept as is.
// capitalizedString("mcCOY tyner") == "Mccoy Tyner".
QString capitalizedString(const QString& text);

// The capitalised form of one character sequence (the title case of its first code
// point, the rest unchanged), as the platform capitalises a single letter.
QString capitalizedFirstCharacter(const QString& character);

// Localised, case-insensitive ordering for sorting titles and names: negative when a
// sorts before b, 0 when they are equal ignoring case, positive otherwise.
int localizedCaseInsensitiveCompare(const QString& a, const QString& b);

// "%f" of a number in the C locale whatever the process locale: 12 gives "12.000000".
QString formatFloat(double value);

}  // namespace model
