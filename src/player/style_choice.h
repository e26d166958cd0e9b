#pragma once

#include <QString>

#include <optional>

#include "model/style_resolution.h"

namespace player {

using model::StyleCatalogue;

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
