#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <unordered_map>

#include "library/text_hash.h"

namespace library {

// The library's one sort order: localised and case-insensitive, the order the song
// lists, the title list and the trash are kept in. Sorting goes through collation
// keys, so a list of n titles costs n key builds and cheap byte comparisons, not
// n log n collator calls. Titles equal but for case keep their order.
void sortLocalized(QStringList& texts);

// A sorted copy.
QStringList sortedLocalized(QStringList texts);

// The place of each text of a sorted list: its position, and its rank (the position of
// the first text that compares equal to it). Lists of these texts then sort by
// integers instead of collation.
struct TitleRank {
    qsizetype rank = 0;
    qsizetype position = 0;
};
// Keyed by views of the sorted list's texts: valid while that list is unchanged.
using TitleRanks = std::unordered_map<QStringView, TitleRank, TextHash>;
// sortLocalized, with the ranks of the result. A list already in order (the library
// file is saved sorted) costs one comparison per text and is left as it is; `reordered`,
// when given, tells whether it was not.
TitleRanks sortLocalizedRanked(QStringList& texts, bool* reordered = nullptr);
// Inserts `text` at its place in a list that is already sorted.
void insertSorted(QStringList& sorted, const QString& text);

}  // namespace library
