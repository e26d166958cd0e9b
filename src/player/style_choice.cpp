#include "player/style_choice.h"

#include "model/text_helpers.h"

#include <algorithm>

namespace player {
namespace {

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
    const QString name = stored->mid(dash + 1).section(u'-', 0, 0);
    if (!namesCatalogueStyle(family, name, catalogue))
        return std::nullopt;
    return *stored;
}

std::optional<QString> exactStyle(const QString& songStyle, const StyleCatalogue& catalogue) {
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
            const int score =
                int(std::count_if(words.cbegin(), words.cend(),
                                  [&](const QString& w) { return candidate.contains(w); }));
            if (score > bestScore) {
                bestScore = score;
                best = it.key() + u'-' + name;
            }
        }
    }
    return best;
}

QString resolveStyle(const std::optional<QString>& stored, const QString& songStyle,
                     const StyleCatalogue& catalogue) {
    if (auto style = storedStyle(stored, catalogue))
        return *style;
    if (auto style = exactStyle(songStyle, catalogue))
        return *style;
    if (QString style = styleByWords(songStyle, catalogue); !style.isEmpty())
        return style;
    return QString::fromLatin1(kFallbackStyle);
}

int storedInteger(const QString& text) {
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    while (end < t.size() && t[end].isDigit())
        ++end;
    bool ok = false;
    const qlonglong value = t.left(end).toLongLong(&ok);
    return ok ? int(std::clamp<qlonglong>(value, INT_MIN, INT_MAX)) : 0;
}

int startingChoruses(const QString& songStyle, const std::optional<QString>& stored) {
    const QString lower = songStyle.toLower();
    int choruses =
        model::containsAnyOfTheStringsInArray(
            lower, {QStringLiteral("rock"), QStringLiteral("pop"), QStringLiteral("funk")})
            ? 1
            : 3;
    if (stored)
        choruses = storedInteger(*stored);
    return choruses;
}

int loopBudget(const QString& deviceModel) {
    // The simulator's row ("x86_64", 200) is left out: it would catch every desktop,
    // which plays as "anything else".
    static const std::pair<const char*, int> kBudgets[] = {
        {"iPhone5", 1000}, {"iPod5", 800},   {"iPad2", 1000},
        {"iPad3", 1000},   {"iPhone4", 800}, {"iPhone3", 400},
    };
    for (const auto& [prefix, budget] : kBudgets)
        if (deviceModel.startsWith(QLatin1String(prefix)))
            return budget;
    return 2000;
}

int loopCount(int tempo, int firstBar, int lastBar, const QString& deviceModel) {
    const double bars = double(float(lastBar - firstBar + 1));
    if (bars <= 0)
        return 1;
    const double count = double(float(tempo)) * (loopBudget(deviceModel) / 240.0) / bars;
    // A loop longer than the budget would get 0, which plays the whole song
    // instead of the selection: it plays once.
    return std::max(1, int(count));
}

}  // namespace player
