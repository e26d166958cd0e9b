#include "player/style_choice.h"

#include "model/text_helpers.h"

#include <algorithm>

namespace player {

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
