/*
 * Chooses the playing style of a song by trying a stored choice, an exact name and then a word
 * match, with a fixed fallback. resolveStyle() runs that chain, and styleForSongStyle() is its
 * middle part for callers that need to know when nothing matched. The catalogue is a QMap, so
 * families are visited in key order, and that order settles ties.
 */
#include "model/style_resolution.h"

#include <algorithm>

namespace model {
namespace {

// Returned without a look in the catalogue, so resolveStyle() gives it even when the catalogue is
// empty.
const char kFallbackStyle[] = "Jazz-Medium Swing";

bool namesCatalogueStyle(const QString& family, const QString& name,
                         const StyleCatalogue& catalogue) {
    const auto it = catalogue.constFind(family);
    return it != catalogue.cend() && it->contains(name);
}

std::optional<QString> storedStyle(const std::optional<QString>& stored,
                                   const StyleCatalogue& catalogue) {
    if (!stored || stored->isEmpty())
        return std::nullopt;
    // No catalogue name holds "-" (the Son Montuno names use an en dash), so the
    // first "-" separates family and name.
    const qsizetype dash = stored->indexOf(u'-');
    if (dash < 0)
        return std::nullopt;
    const QString family = stored->left(dash);
    // The name ends at a second "-". Text after that is ignored by the check but stays in the
    // result, which is the stored text as a whole.
    const QString name = stored->mid(dash + 1).section(u'-', 0, 0);
    if (!namesCatalogueStyle(family, name, catalogue))
        return std::nullopt;
    return *stored;
}

std::optional<QString> exactStyle(const QString& songStyle, const StyleCatalogue& catalogue) {
    // The comparison is case-sensitive, and the first family listing the name wins.
    for (auto it = catalogue.cbegin(); it != catalogue.cend(); ++it)
        if (it->contains(songStyle))
            return it.key() + u'-' + songStyle;
    return std::nullopt;
}

QString synonym(const QString& text) {
    static const QMap<QString, QString> kSynonyms = {
        {QStringLiteral("ballad"), QStringLiteral("ballad swing")},
        {QStringLiteral("blues"), QStringLiteral("shuffle")},
        {QStringLiteral("rock ballad"), QStringLiteral("slow rock")},
        {QStringLiteral("pop ballad"), QStringLiteral("slow rock")},
        {QStringLiteral("pop"), QStringLiteral("pop rock")},
        {QStringLiteral("rock"), QStringLiteral("pop rock")},
    };
    // Only the whole text is replaced, never a word within it: "pop" becomes "pop rock", while
    // "pop tune" stays.
    return kSynonyms.value(text, text);
}

QStringList candidateWords(const QString& family, const QString& name) {
    QString styleWords = name;
    styleWords.replace(u'/', u' ').remove(u':');
    return family.toLower().split(u' ') + styleWords.toLower().split(u' ');
}

}  // namespace

QString styleByWords(const QString& songStyle, const StyleCatalogue& catalogue) {
    QString text = songStyle;
    text.replace(u'-', u' ');
    // Split at single blanks: repeated and empty words count as they come.
    const QStringList words = synonym(text.toLower()).split(u' ');
    QString best;
    int bestScore = 0;
    for (auto it = catalogue.cbegin(); it != catalogue.cend(); ++it) {
        for (const QString& name : *it) {
            const QStringList candidate = candidateWords(it.key(), name);
            // Counts the words of the song text found in the candidate. "Medium-Up Swing" gives
            // medium, up and swing, which score 2 against "Jazz-Medium Swing".
            const int score =
                int(std::count_if(words.cbegin(), words.cend(),
                                  [&](const QString& w) { return candidate.contains(w); }));
            // Strictly greater, so the earlier style keeps a tie, and a score of 0 leaves the
            // result empty.
            if (score > bestScore) {
                bestScore = score;
                best = it.key() + u'-' + name;
            }
        }
    }
    return best;
}

std::optional<QString> styleForSongStyle(const QString& songStyle,
                                         const StyleCatalogue& catalogue) {
    // The exact name goes first because a word match could tie with an earlier style and lose to
    // it.
    if (auto style = exactStyle(songStyle, catalogue))
        return style;
    if (QString style = styleByWords(songStyle, catalogue); !style.isEmpty())
        return style;
    return std::nullopt;
}

QString resolveStyle(const std::optional<QString>& stored, const QString& songStyle,
                     const StyleCatalogue& catalogue) {
    if (auto style = storedStyle(stored, catalogue))
        return *style;
    return styleForSongStyle(songStyle, catalogue).value_or(QString::fromLatin1(kFallbackStyle));
}

}  // namespace model
