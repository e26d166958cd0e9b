#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace player {

// The style catalogue: family ("Jazz") to its style names in listed order.
using StyleCatalogue = QMap<QString, QStringList>;

// The style a song plays with, as "Family-Name": a stored choice naming a catalogue
// style wins; then the song's style text as an exact catalogue name; then the
// catalogue style sharing the most words with it (first best in catalogue order);
// else "Jazz-Medium Swing".
QString resolveStyle(const std::optional<QString>& stored, const QString& songStyle,
                     const StyleCatalogue& catalogue);

// The style whose words best match a style text, or empty when no word matches.
QString styleByWords(const QString& songStyle, const StyleCatalogue& catalogue);

// 1 for rock, pop and funk songs (any letter case, anywhere in the text), else 3;
// a stored count replaces either (its integer value; no digits reads as 0).
int startingChoruses(const QString& songStyle, const std::optional<QString>& stored);

// The seconds a loop should fill on a device of this model text (first matching
// prefix). A desktop is "anything else": 2000.
int loopBudget(const QString& deviceModel);

// How often bars a..b repeat at `tempo` to fill the budget, at least once.
int loopCount(int tempo, int firstBar, int lastBar, const QString& deviceModel);

// The integer value of a stored text, read as the defaults store reads numbers:
// leading digits count ("12abc" is 12), none gives 0.
int storedInteger(const QString& text);

}  // namespace player
