/*
 * Finds a free title by moving the article to the front, dropping a small trailing number and
 * counting up from 1 until isTaken says no.
 */
#include "library/title_numbering.h"

#include <QStringList>

#include "model/platform_text.h"
#include "model/song.h"

namespace library {
namespace {

constexpr qint64 kHighestDroppedNumber = 19;

bool allDecimalDigits(const QString& word) {
    if (word.isEmpty()) {
        return false;
    }
    for (const QChar c : word) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

// Under AllDigits, a word such as "3rd" counts as no number and gives 0, which numberingBase
// leaves in the title.
qint64 trailingNumber(const QString& word, TrailingNumberRule rule) {
    if (rule == TrailingNumberRule::AllDigits) {
        return allDecimalDigits(word) ? model::integerValue(word) : 0;
    }
    return model::integerValue(word);
}

QString numberingBase(const QString& frontTitle, TrailingNumberRule rule) {
    const QStringList words = frontTitle.split(QLatin1Char(' '));
    if (words.size() < 2) {
        return frontTitle;
    }
    const qint64 number = trailingNumber(words.last(), rule);
    // "Blues 3" is cut to "Blues", but "Route 66" stays whole and becomes "Route 66 1".
    if (number < 1 || number > kHighestDroppedNumber) {
        return frontTitle;
    }
    // Only the last blank and word go, never an earlier occurrence of the number.
    return frontTitle.left(frontTitle.size() - words.last().size() - 1);
}

}  // namespace

QString firstFreeNumberedTitle(const QString& title, TrailingNumberRule rule,
                               const std::function<bool(const QString&)>& isTaken) {
    const QString base = numberingBase(model::Song::titleWithArticleInTheFront(title), rule);
    for (int number = 1;; ++number) {
        // The article goes back behind the number before the test, so isTaken sees the form that
        // is returned.
        const QString candidate =
            model::Song::titleWithArticleInTheBack(base + QStringLiteral(" %1").arg(number));
        if (!isTaken(candidate)) {
            return candidate;
        }
    }
}

}  // namespace library
