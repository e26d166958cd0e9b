#include "library/title_order.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace library {
namespace {

// Must order exactly as model::localizedCaseInsensitiveCompare does.
const QCollator& collator() {
    thread_local const QCollator instance = [] {
        QCollator c(QLocale::system());
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return instance;
}

// The C locale compares texts directly, case folded, and its collation keys would
// not agree with that; every other locale goes through keys.
bool collatesDirectly() {
    thread_local const bool direct = collator().locale().language() == QLocale::C;
    return direct;
}

// The collator's order in the C locale (case folded unit by unit, then the shorter text
// first), without its call for the units in ASCII, where folding is lowercasing; any
// other unit before the texts differ goes to the collator, which folds it fully.
int compareDirectly(QStringView a, QStringView b) {
    const qsizetype common = std::min(a.size(), b.size());
    const char16_t* x = a.utf16();
    const char16_t* y = b.utf16();
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t p = x[i];
        const char16_t q = y[i];
        if (p >= 0x80 || q >= 0x80) {
            return collator().compare(a, b);
        }
        const int fp = p >= u'A' && p <= u'Z' ? p + 32 : p;
        const int fq = q >= u'A' && q <= u'Z' ? q + 32 : q;
        if (fp != fq) {
            return fp - fq;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The library's order of two texts.
int compareTexts(QStringView a, QStringView b) {
    return collatesDirectly() ? compareDirectly(a, b) : collator().compare(a, b);
}

}  // namespace

void sortLocalized(QStringList& texts) {
    if (texts.size() < 2) {
        return;
    }
    if (collatesDirectly()) {
        std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
            return compareDirectly(a, b) < 0;
        });
        return;
    }
    struct Entry {
        QCollatorSortKey key;
        qsizetype position;
    };
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        entries.push_back({collator().sortKey(texts.at(i)), i});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.key.compare(b.key) < 0; });
    QStringList sorted;
    sorted.reserve(texts.size());
    for (const Entry& entry : entries) {
        sorted.append(texts.at(entry.position));
    }
    texts = std::move(sorted);
}

TitleRanks sortLocalizedRanked(QStringList& texts, bool* reordered) {
    // Adjacent comparisons tell both whether the list is in order and where ties are.
    const auto ranksIfSorted = [&texts]() -> std::optional<TitleRanks> {
        TitleRanks ranks;
        ranks.reserve(size_t(texts.size()));
        qsizetype rank = 0;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (i > 0) {
                const int order = compareTexts(texts.at(i - 1), texts.at(i));
                if (order > 0) {
                    return std::nullopt;
                }
                if (order < 0) {
                    rank = i;
                }
            }
            ranks.insert_or_assign(QStringView(texts.at(i)), TitleRank{rank, i});
        }
        return ranks;
    };
    if (reordered != nullptr) {
        *reordered = false;
    }
    if (std::optional<TitleRanks> ranks = ranksIfSorted()) {
        return std::move(*ranks);
    }
    if (reordered != nullptr) {
        *reordered = true;
    }
    sortLocalized(texts);
    return *ranksIfSorted();
}

QStringList sortedLocalized(QStringList texts) {
    sortLocalized(texts);
    return texts;
}

void insertSorted(QStringList& sorted, const QString& text) {
    const auto place =
        std::upper_bound(sorted.begin(), sorted.end(), text,
                         [](const QString& a, const QString& b) { return compareTexts(a, b) < 0; });
    sorted.insert(place, text);
}

}  // namespace library
