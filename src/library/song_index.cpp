#include "library/song_index.h"

#include "library/library_keys.h"
#include "library/title_order.h"
#include "model/platform_text.h"
#include "model/text_helpers.h"

namespace library::index {
namespace {

// The first character of a text as one code point, so a title that starts with an
// emoji is filed under the whole emoji, never half of it.
QString firstCharacter(const QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    const qsizetype length = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(length);
}

void removeOne(QHash<QString, QStringList>& map, const QString& key, const QString& title) {
    const auto found = map.find(key);
    if (found != map.end()) {
        found->removeOne(title);
    }
}

// Removes `title` from the list it is in; `key` is tried first, then every list (the
// editor may have changed the song's field in place since it was filed).
QString removeFromMap(QHash<QString, QStringList>& map, const QString& key, const QString& title) {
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
    return sortedLocalized(map.keys());
}

void sortEveryList(QHash<QString, QStringList>& map) {
    for (auto it = map.begin(); it != map.end(); ++it) {
        sortLocalized(*it);
    }
}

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
    if (composer.isEmpty()) {
        return QStringLiteral("#");
    }
    return model::capitalizedFirstCharacter(firstCharacter(composer));
}

QString styleKey(const QString& style) {
    return model::zorviCapitalizedString(style).replace(QLatin1String("8Ths"),
                                                        QLatin1String("8ths"));
}

void setupSongsSort(LibraryData& data, const TitleRanks* ranks) {
    SongIndexes& indexes = data.indexes;
    indexes.nameIndexes.clear();
    indexes.composers.clear();
    indexes.composersIndexes.clear();
    indexes.styles.clear();
    // A library has few styles: each key is made once.
    QHash<QString, QString> styleKeys;
    const QStringList titles = ranks ? inRankOrder(data.mainLibrary, *ranks) : data.mainLibrary;
    for (const QString& title : titles) {
        const auto song = data.songs.constFind(title);
        if (song == data.songs.cend()) {
            continue;
        }
        indexes.nameIndexes[titleLetter(title)].append(title);
        indexes.composers[song->composer].append(title);
        auto key = styleKeys.constFind(song->style);
        if (key == styleKeys.cend()) {
            key = styleKeys.insert(song->style, styleKey(song->style));
        }
        indexes.styles[*key].append(title);
    }
    if (ranks) {
        // Filed in order: only the keys need sorting.
        indexes.songNameIndexes =
            QStringList{QString(keys::kIndexSearch)} + sortedKeys(indexes.nameIndexes);
        indexes.composersArray = sortedKeys(indexes.composers);
        indexes.songStyles = sortedKeys(indexes.styles);
    } else {
        presortSongInitialLetterIndexes(indexes);
        presortComposersIndex(indexes);
        presortStylesIndex(indexes);
    }
    fileComposerLetters(indexes);
}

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

void sortEverything(LibraryData& data) {
    presortSongInitialLetterIndexes(data.indexes);
    presortComposersIndex(data.indexes);
    presortStylesIndex(data.indexes);
    sortLocalized(data.userSongTitles);
    sortLocalized(data.mainLibrary);
    presortComposersInitialLetterIndexes(data.indexes);
}

void fileSong(SongIndexes& indexes, const model::Song& song) {
    indexes.nameIndexes[titleLetter(song.title)].append(song.title);
    fileComposerAndStyle(indexes, song);
    QStringList& composers = indexes.composersIndexes[composerLetter(song.composer)];
    if (!composers.contains(song.composer)) {
        composers.append(song.composer);
    }
}

void unfileComposerAndStyle(SongIndexes& indexes, const model::Song& song) {
    removeFromMap(indexes.composers, song.composer, song.title);
    removeFromMap(indexes.styles, styleKey(song.style), song.title);
}

void removeSong(SongIndexes& indexes, const model::Song& song) {
    const QString letter = removeFromMap(indexes.nameIndexes, titleLetter(song.title), song.title);
    if (!letter.isNull() && indexes.nameIndexes.value(letter).isEmpty()) {
        indexes.nameIndexes.remove(letter);
        presortSongInitialLetterIndexes(indexes);
    }
    const QString composer = removeFromMap(indexes.composers, song.composer, song.title);
    if (!composer.isNull() && indexes.composers.value(composer).isEmpty()) {
        indexes.composers.remove(composer);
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

}  // namespace library::index
