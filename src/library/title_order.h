#pragma once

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

// Inserts `text` at its place in a list that is already sorted.
void insertSorted(QStringList& sorted, const QString& text);

}  // namespace library
