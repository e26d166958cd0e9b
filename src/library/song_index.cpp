/*
 * Keeps the tables by which the library is browsed: titles by first letter, by composer and by
 * style, and composers by first letter, with a sorted array of keys beside each. A full build
 * gathers the lists in a Filer and then sorts them; fileSong and removeSong change the tables for
 * one song. The composers' letters are derived from the sorted composer array, so that array has
 * to be brought up to date first. The tables hold titles, not songs, so the readers look each
 * title up in `data.songs` and pass over those without a song.
 */
#include "library/song_index.h"

#include "library/library_keys.h"
#include "library/text_hash.h"
#include "library/title_order.h"
#include "model/field_text.h"
#include "model/platform_text.h"
#include "model/text_helpers.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>
#include <vector>

namespace library::index {
namespace {

// The first character of a text as one code point, so a title that starts with an
// emoji is filed under the whole emoji, never half of it.
QString firstCharacter(const QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    // A high surrogate that stands alone at the end of the text counts as one unit, so nothing
    // past the end is asked for.
    const qsizetype length = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(length);
}

// Looks the key up with find, since operator[] would leave an empty list behind for an unknown
// key.
void removeOne(QHash<QString, QStringList>& map, const QString& key, const QString& title) {
    const auto found = map.find(key);
    if (found != map.end()) {
        found->removeOne(title);
    }
}

// Removes `title` from the list it is in; `key` is tried first, then every list (the
// editor may have changed the song's field in place since it was filed).
QString removeFromMap(QHash<QString, QStringList>& map, const QString& key, const QString& title) {
    // A song filed under "Monk" whose composer now reads "T. Monk" is missed under its new key,
    // found by the scan, and "Monk" is returned. Callers must clean up under the returned key, not
    // under the song's present field. The result is null when no list holds the title.
    const auto found = map.find(key);
    if (found != map.end() && found->removeOne(title)) {
        return key;
    }
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it->removeOne(title)) {
            return it.key();
        }
    }
    return {};
}

QStringList sortedKeys(const QHash<QString, QStringList>& map) {
    // A hash's order differs from process to process; keys the collation holds equal
    // ("Monk" and "monk") must still come in one order every time.
    QStringList keys = map.keys();
    // Gives the collation sort the same input each time, whatever order the hash had.
    std::sort(keys.begin(), keys.end());
    return sortedLocalized(std::move(keys));
}

void sortEveryList(QHash<QString, QStringList>& map) {
    for (auto it = map.begin(); it != map.end(); ++it) {
        sortLocalized(*it);
    }
}

// Rebuilds the letters from composersArray, so it must run after that array was refreshed from the
// composers table.
void fileComposerLetters(SongIndexes& indexes) {
    indexes.composersIndexes.clear();
    for (const QString& composer : std::as_const(indexes.composersArray)) {
        indexes.composersIndexes[composerLetter(composer)].append(composer);
    }
    presortComposersInitialLetterIndexes(indexes);
}

void fileComposerAndStyle(SongIndexes& indexes, const model::Song& song) {
    indexes.composers[song.composer].append(song.title);
    indexes.styles[styleKey(song.style)].append(song.title);
}

}  // namespace

QString titleLetter(const QString& title) {
    return model::firstLetterOfSongTitle(title);
}

QString composerLetter(const QString& composer) {
    // Songs without a composer are still filed, with their empty composer under "#".
    if (composer.isEmpty()) {
        return QStringLiteral("#");
    }
    return model::capitalizedFirstCharacter(firstCharacter(composer));
}

// The styles table is keyed by this text and not by the song's own, so filing and removing must
// both go through it. Where capitalising gives "Even 8Ths", the key is "Even 8ths".
QString styleKey(const QString& style) {
    return model::zorviCapitalizedString(style).replace(QLatin1String("8Ths"),
                                                        QLatin1String("8ths"));
}

namespace {

// Files songs in all four indexes. Each list is gathered on its own first and the
// indexes are filled once at the end, so a song costs lookups in small tables of its
// own (a library has few first letters, styles and composers) and no lookup in the
// indexes' tables.
class Filer {
public:
    explicit Filer(SongIndexes& indexes) : m_indexes(indexes) {}
    Filer(const Filer&) = delete;
    Filer& operator=(const Filer&) = delete;
    // The indexes are replaced here, not added to, so nothing of an earlier filing stays. They
    // hold the new lists only once the filer is gone. The composers' letters are just emptied;
    // fileComposerLetters fills them later.
    ~Filer() {
        m_indexes.nameIndexes = take(m_letters);
        m_indexes.composers = take(m_composers);
        m_indexes.styles = take(m_styles);
        m_indexes.composersIndexes.clear();
    }

    void file(const QString& title, const model::Song& song) {
        m_letters.add(letterOf(title), title);
        m_composers.add(song.composer, title);
        // styleKey runs once for each distinct style text: a hundred songs in "Swing" capitalise
        // it once. Two spellings that give the same key still meet in one list, since the list is
        // chosen by the key.
        auto key = m_styleKeys.find(QStringView(song.style));
        if (key == m_styleKeys.end()) {
            key = m_styleKeys.emplace(QStringView(song.style), styleKey(song.style)).first;
            m_styleTexts.append(song.style);  // keeps the text the view looks at
        }
        m_styles.add(key->second, title);
    }

private:
    // Lists by key, in the order their keys were first met.
    struct Lists {
        // Holds places in `lists`, not pointers, because the vector moves its entries as it grows.
        std::unordered_map<QStringView, size_t, TextHash> slots;
        std::vector<std::pair<QString, QStringList>> lists;

        // The first title under "B" in an empty table makes entry 0 and a slot that says 0; the
        // next title under "B" finds the slot and is appended there. Titles keep the order in
        // which they were filed, which setupSongsSortInOrder relies on.
        void add(const QString& key, const QString& title) {
            auto slot = slots.find(QStringView(key));
            if (slot == slots.end()) {
                // The table's view looks at the list's own copy of the key, which stays
                // (moving a text keeps its buffer).
                lists.emplace_back(key, QStringList());
                slot = slots.emplace(QStringView(lists.back().first), lists.size() - 1).first;
            }
            lists[slot->second].second.append(title);
        }
    };
    // Moves the title lists out, so `lists` is spent afterwards; only the destructor calls it.
    static QHash<QString, QStringList> take(Lists& lists) {
        QHash<QString, QStringList> map;
        map.reserve(qsizetype(lists.lists.size()));
        for (auto& [key, titles] : lists.lists) {
            map.insert(key, std::move(titles));
        }
        return map;
    }

    // The title letter depends on the first character alone.
    const QString& letterOf(const QString& title) {
        const char16_t first = title.isEmpty() ? u'\0' : title.at(0).unicode();
        // The bound is the size of m_asciiLetters. An empty title, or one that starts with a null
        // character, takes the slow way below.
        if (first != u'\0' && first < 0x80) {
            QString& letter = m_asciiLetters[first];
            // Null marks a letter not yet worked out; later titles with the same first character
            // reuse the stored one.
            if (letter.isNull()) {
                letter = titleLetter(title);
            }
            return letter;
        }
        // The result refers to this one member and holds only until the next call; file() uses it
        // at once.
        m_otherLetter = titleLetter(title);
        return m_otherLetter;
    }

    SongIndexes& m_indexes;
    Lists m_letters;
    Lists m_composers;
    Lists m_styles;
    std::unordered_map<QStringView, QString, TextHash> m_styleKeys;
    QStringList m_styleTexts;
    std::array<QString, 0x80> m_asciiLetters;
    QString m_otherLetter;
};

}  // namespace

// Builds all tables anew from mainLibrary, in any order, and sorts each list afterwards.
void setupSongsSort(LibraryData& data) {
    {
        // The block ends the filer's life before the sorting below, which would otherwise work on
        // the old indexes.
        Filer filer(data.indexes);
        for (const QString& title : std::as_const(data.mainLibrary)) {
            const auto song = data.songs.constFind(title);
            if (song != data.songs.cend()) {
                filer.file(title, *song);
            }
        }
    }
    presortSongInitialLetterIndexes(data.indexes);
    presortComposersIndex(data.indexes);
    presortStylesIndex(data.indexes);
    fileComposerLetters(data.indexes);
}

// `inOrder` must already be in the order sortLocalized gives, as the lists take their order from
// it and are not sorted here. Its title and song pointers are followed without a check, so none
// may be null.
void setupSongsSortInOrder(LibraryData& data, const std::vector<FiledSong>& inOrder) {
    SongIndexes& indexes = data.indexes;
    {
        Filer filer(indexes);
        for (const FiledSong& filed : inOrder) {
            filer.file(*filed.title, *filed.song);
        }
    }
    // Filed in order: only the keys need sorting.
    indexes.songNameIndexes =
        QStringList{QString(keys::kIndexSearch)} + sortedKeys(indexes.nameIndexes);
    indexes.composersArray = sortedKeys(indexes.composers);
    indexes.songStyles = sortedKeys(indexes.styles);
    fileComposerLetters(indexes);
}

// Leaves the title letters alone, so it suits a change of composers or styles but not one of
// titles.
void refreshComposersAndStyles(LibraryData& data) {
    SongIndexes& indexes = data.indexes;
    indexes.composers.clear();
    indexes.composersIndexes.clear();
    indexes.styles.clear();
    for (const QString& title : std::as_const(data.mainLibrary)) {
        const auto song = data.songs.constFind(title);
        if (song != data.songs.cend()) {
            fileComposerAndStyle(indexes, *song);
        }
    }
    presortComposersIndex(indexes);
    presortStylesIndex(indexes);
    fileComposerLetters(indexes);
}

// Sorts what is filed and refreshes the key arrays, but files nothing: a song must be in the
// tables before the call. Besides the indexes it orders the two title lists of the library.
void sortEverything(LibraryData& data) {
    presortSongInitialLetterIndexes(data.indexes);
    presortComposersIndex(data.indexes);
    presortStylesIndex(data.indexes);
    sortLocalized(data.userSongTitles);
    sortLocalized(data.mainLibrary);
    presortComposersInitialLetterIndexes(data.indexes);
}

// Appends without sorting and leaves the key arrays as they were, so a new letter, composer or
// style shows there only after a call such as sortEverything.
void fileSong(SongIndexes& indexes, const model::Song& song) {
    indexes.nameIndexes[titleLetter(song.title)].append(song.title);
    fileComposerAndStyle(indexes, song);
    QStringList& composers = indexes.composersIndexes[composerLetter(song.composer)];
    // The letter lists name each composer once, however many songs the composer has.
    if (!composers.contains(song.composer)) {
        composers.append(song.composer);
    }
}

// Takes the title out but leaves emptied lists and the key arrays in place, unlike removeSong;
// refreshComposersAndStyles clears them up.
void unfileComposerAndStyle(SongIndexes& indexes, const model::Song& song) {
    removeFromMap(indexes.composers, song.composer, song.title);
    removeFromMap(indexes.styles, styleKey(song.style), song.title);
}

void removeSong(SongIndexes& indexes, const model::Song& song) {
    const QString letter = removeFromMap(indexes.nameIndexes, titleLetter(song.title), song.title);
    // A letter whose last title went must leave the table and the key array too. The remaining
    // lists need no other care, since taking a title out keeps their order.
    if (!letter.isNull() && indexes.nameIndexes.value(letter).isEmpty()) {
        indexes.nameIndexes.remove(letter);
        presortSongInitialLetterIndexes(indexes);
    }
    const QString composer = removeFromMap(indexes.composers, song.composer, song.title);
    if (!composer.isNull() && indexes.composers.value(composer).isEmpty()) {
        indexes.composers.remove(composer);
        // Taken from the key the song was found under, because its composer field may have changed
        // since. If "Monk" was the last composer under "M", the letter goes as well.
        const QString initial = composerLetter(composer);
        removeOne(indexes.composersIndexes, initial, composer);
        if (indexes.composersIndexes.value(initial).isEmpty()) {
            indexes.composersIndexes.remove(initial);
            presortComposersInitialLetterIndexes(indexes);
        }
    }
    indexes.composersArray = sortedKeys(indexes.composers);
    const QString style = removeFromMap(indexes.styles, styleKey(song.style), song.title);
    if (!style.isNull() && indexes.styles.value(style).isEmpty()) {
        indexes.styles.remove(style);
    }
    indexes.songStyles = sortedKeys(indexes.styles);
}

void presortSongInitialLetterIndexes(SongIndexes& indexes) {
    indexes.songNameIndexes =
        QStringList{QString(keys::kIndexSearch)} + sortedKeys(indexes.nameIndexes);
    sortEveryList(indexes.nameIndexes);
}

void presortComposersIndex(SongIndexes& indexes) {
    indexes.composersArray = sortedKeys(indexes.composers);
    sortEveryList(indexes.composers);
}

void presortStylesIndex(SongIndexes& indexes) {
    indexes.songStyles = sortedKeys(indexes.styles);
    sortEveryList(indexes.styles);
}

void presortComposersInitialLetterIndexes(SongIndexes& indexes) {
    indexes.composersIndexesArray =
        QStringList{QString(keys::kIndexSearch)} + sortedKeys(indexes.composersIndexes);
    sortEveryList(indexes.composersIndexes);
}

// None means the key is unknown; a known key whose titles have no songs gives an empty list.
std::optional<QList<model::Song>> songsUnder(const LibraryData& data,
                                             const QHash<QString, QStringList>& map,
                                             const QString& key) {
    const auto found = map.constFind(key);
    if (found == map.cend()) {
        return std::nullopt;
    }
    QList<model::Song> list;
    list.reserve(found->size());
    for (const QString& title : *found) {
        const auto song = data.songs.constFind(title);
        if (song != data.songs.cend()) {
            list.append(*song);
        }
    }
    return list;
}

// Takes the style as written, not as a styleKey, and compares by exact case. It goes into the
// array alone, with no list in the styles table, so the next refresh of the array from that table
// keeps it only if a song is filed under it.
bool addSongStyle(LibraryData& data, const QString& style) {
    QStringList& styles = data.indexes.songStyles;
    if (style.isEmpty() || !model::isFieldText(style) || styles.contains(style)) {
        return false;
    }
    styles.append(style);
    sortLocalized(styles);
    return true;
}

std::optional<model::Song> songWithInitialLetter(const LibraryData& data, const QString& letter,
                                                 qsizetype row) {
    const auto found = data.indexes.nameIndexes.constFind(letter);
    if (found == data.indexes.nameIndexes.cend() || row < 0) {
        return std::nullopt;
    }
    // As songsWithInitialLetter: titles without a song take no row.
    qsizetype at = 0;
    // Rows count songs, not titles: in "A", "B", "C" with no song "B", row 0 is "A" and row 1 is
    // "C". A row past the last song gives none.
    for (const QString& title : *found) {
        const auto song = data.songs.constFind(title);
        if (song == data.songs.cend()) {
            continue;
        }
        if (at++ == row) {
            return *song;
        }
    }
    return std::nullopt;
}

// Goes letter by letter through the key array, so the result is in order only while the arrays and
// lists are sorted. `keep` is asked only about titles that have a song.
QStringList titlesInTitleOrderWhere(const LibraryData& data,
                                    const std::function<bool(const model::Song&)>& keep) {
    QStringList kept;
    for (const QString& letter : data.indexes.songNameIndexes) {
        const auto found = data.indexes.nameIndexes.constFind(letter);
        // The search entry at the front of the array normally has no list, and is passed over
        // here.
        if (found == data.indexes.nameIndexes.cend()) {
            continue;
        }
        for (const QString& title : *found) {
            const auto song = data.songs.constFind(title);
            if (song != data.songs.cend() && keep(*song)) {
                kept.append(title);
            }
        }
    }
    return kept;
}

}  // namespace library::index
