#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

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
using TitleRanks = QHash<QString, TitleRank>;
// sortLocalized, with the ranks of the result. A list already in order (the library
// file is saved sorted) costs one comparison per text and is left as it is.
TitleRanks sortLocalizedRanked(QStringList& texts);
// What sortLocalized makes of `texts` when every one of them is ranked: rank order,
// equal ranks in their order in `texts`.
QStringList inRankOrder(const QStringList& texts, const TitleRanks& ranks);

// Inserts `text` at its place in a list that is already sorted.
void insertSorted(QStringList& sorted, const QString& text);

}  // namespace library
