#pragma once

#include <QString>

#include <functional>

namespace library {

// Which trailing number a title may already carry and lose before numbering.
enum class TrailingNumberRule {
    // The load's duplicate renaming: the last word's leading digits (as the platform
    // reads a number from text), from 1 to 19.
    LeadingDigits,
    // Duplicating a song: the last word all decimal digits, from 1 to 19.
    AllDigits,
};

// The first of "base 1", "base 2", ... (article moved back to the end) that `isTaken`
// does not claim. The base is the title with its article in front and, when its last
// word is a number from 1 to 19, without that word: "Blues 5" gives "Blues 1",
// "Take 20" gives "Take 20 1", "Girl from Ipanema, The" gives "Girl from Ipanema 1, The".
QString firstFreeNumberedTitle(const QString& title, TrailingNumberRule rule,
                               const std::function<bool(const QString&)>& isTaken);

}  // namespace library
