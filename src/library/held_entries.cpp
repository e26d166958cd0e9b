#include "library/held_entries.h"

#include <QCryptographicHash>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include <algorithm>

#include "library/library_keys.h"
#include "library/song_operations.h"

namespace library::held {
namespace {

// The parts of a taken title's entry under kTakenTitlesKey, and of a held song's settings.
constexpr QLatin1StringView kTakenBy{"takenBy"};         // what the new song was
constexpr QLatin1StringView kPlaces{"playlists"};        // [[name, the playlist as stored]]
constexpr QLatin1StringView kPlaceKeys{"playlistKeys"};  // name -> chosen key there
constexpr QLatin1StringView kInTrash{"trash"};           // true when the song was trashed
constexpr QLatin1StringView kSettings{"settings"};       // the song settings below
constexpr QLatin1StringView kMainKey{"key"};             // the chosen key in the main list
constexpr QLatin1StringView kPlayer{"player"};           // setting -> list key -> text
constexpr QLatin1StringView kDiagrams{"diagrams"};       // diagram type -> chord -> variant

// What tells a song from another of its title: a changed library file (the copy moved
// back) holds another song there than the one the save saw.
QString songPrint(const model::Song& song) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString* field :
         {&song.composer, &song.style, &song.keySignature, &song.chordProgression}) {
        hash.addData(field->toUtf8());
        hash.addData(QByteArrayView("\n", 1));
    }
    return QString::fromLatin1(hash.result().toHex());
}

void insertAt(QVariantMap& map, const QStringList& path, const QVariant& value) {
    if (path.size() == 1) {
        map.insert(path.first(), value);
        return;
    }
    QVariantMap inner = map.value(path.first()).toMap();
    insertAt(inner, path.mid(1), value);
    map.insert(path.first(), inner);
}

// The per-song settings of titles without a song, out of the settings maps: title ->
// {key, player, diagrams}.
QVariantMap takeSongSettings(LibraryData& data) {
    QVariantMap taken;
    const QVariantList titles = data.persistence.value(keys::kTransposedSongTitles).toList();
    const QVariantList values = data.persistence.value(keys::kTransposedSongValues).toList();
    if (titles.size() == values.size()) {
        QVariantList keptTitles;
        QVariantList keptValues;
        for (qsizetype i = 0; i < titles.size(); ++i) {
            const QString title = titles.at(i).toString();
            if (data.hasSong(title)) {
                keptTitles.append(titles.at(i));
                keptValues.append(values.at(i));
            } else {
                insertAt(taken, {title, kMainKey}, values.at(i));
            }
        }
        if (keptTitles.size() != titles.size()) {
            data.persistence.insert(keys::kTransposedSongTitles, keptTitles);
            data.persistence.insert(keys::kTransposedSongValues, keptValues);
        }
    }
    for (auto setting = data.playerPersistence.begin(); setting != data.playerPersistence.end();
         ++setting) {
        QVariantMap lists = setting->toMap();
        bool changed = false;
        for (auto list = lists.begin(); list != lists.end(); ++list) {
            QVariantMap songs = list->toMap();
            for (auto song = songs.begin(); song != songs.end();) {
                if (data.hasSong(song.key())) {
                    ++song;
                    continue;
                }
                insertAt(taken, {song.key(), kPlayer, setting.key(), list.key()}, *song);
                song = songs.erase(song);
                changed = true;
            }
            *list = songs;
        }
        if (changed) {
            *setting = lists;
        }
    }
    for (auto type = data.chordDiagrams.begin(); type != data.chordDiagrams.end(); ++type) {
        QVariantMap songs = type->toMap();
        bool changed = false;
        for (auto song = songs.begin(); song != songs.end();) {
            if (data.hasSong(song.key())) {
                ++song;
                continue;
            }
            insertAt(taken, {song.key(), kDiagrams, type.key()}, *song);
            song = songs.erase(song);
            changed = true;
        }
        if (changed) {
            *type = songs;
        }
    }
    return taken;
}

// A song's held settings back in the settings maps, where nothing newer stands.
void putSongSettings(LibraryData& data, const QString& title, const QVariantMap& settings) {
    if (settings.contains(kMainKey)) {
        QVariantList titles = data.persistence.value(keys::kTransposedSongTitles).toList();
        QVariantList values = data.persistence.value(keys::kTransposedSongValues).toList();
        if (titles.size() == values.size() && !titles.contains(QVariant(title))) {
            titles.append(title);
            values.append(settings.value(kMainKey));
            data.persistence.insert(keys::kTransposedSongTitles, titles);
            data.persistence.insert(keys::kTransposedSongValues, values);
        }
    }
    const QVariantMap player = settings.value(kPlayer).toMap();
    for (auto setting = player.cbegin(); setting != player.cend(); ++setting) {
        const QVariantMap lists = setting->toMap();
        for (auto list = lists.cbegin(); list != lists.cend(); ++list) {
            const QVariantMap stored =
                data.playerPersistence.value(setting.key()).toMap().value(list.key()).toMap();
            if (!stored.contains(title)) {
                insertAt(data.playerPersistence, {setting.key(), list.key(), title}, *list);
            }
        }
    }
    const QVariantMap diagrams = settings.value(kDiagrams).toMap();
    for (auto type = diagrams.cbegin(); type != diagrams.cend(); ++type) {
        if (!data.chordDiagrams.value(type.key()).toMap().contains(title)) {
            insertAt(data.chordDiagrams, {type.key(), title}, *type);
        }
    }
}

// `title` back in the playlist `titles`, after the title it followed in `stored` as far
// as that one is still in.
QStringList withTitle(QStringList titles, const QStringList& stored, const QString& title) {
    if (titles.contains(title)) {
        return titles;
    }
    qsizetype at = 0;
    for (const QString& entry : stored) {
        if (entry == title) {
            titles.insert(at, title);
            return titles;
        }
        if (const qsizetype found = titles.indexOf(entry); found >= 0) {
            at = found + 1;
        }
    }
    return titles;
}

// The kept copy came back with the title's song: the entries stored apart are its own.
void giveBack(LibraryData& data, const QString& title, const QVariantMap& entry) {
    if (entry.value(kInTrash).toBool()) {
        // A trashed song has no places nor settings.
        songs::trashSong(data, title, true);
        return;
    }
    const QStringList names = data.playlists.value(keys::kPlaylistNames).toStringList();
    QVariantList lists = data.playlists.value(keys::kPlaylistsArray).toList();
    // A playlist stored at several times (the title held, then written back without
    // its neighbours) places the title by its fullest record, which names the most of
    // the titles it followed.
    QVariantList places = entry.value(kPlaces).toList();
    std::stable_sort(places.begin(), places.end(), [](const QVariant& a, const QVariant& b) {
        return a.toList().value(1).toStringList().size() >
               b.toList().value(1).toStringList().size();
    });
    for (const QVariant& place : std::as_const(places)) {
        const QVariantList pair = place.toList();
        if (pair.size() != 2) {
            continue;
        }
        if (const qsizetype i = names.indexOf(pair.at(0).toString()); i >= 0 && i < lists.size()) {
            lists[i] = withTitle(lists.at(i).toStringList(), pair.at(1).toStringList(), title);
        }
    }
    data.playlists.insert(keys::kPlaylistsArray, lists);
    const QVariantMap placeKeys = entry.value(kPlaceKeys).toMap();
    if (!placeKeys.isEmpty()) {
        QVariantMap all = data.playlists.value(keys::kPlaylistsTranspositions).toMap();
        for (auto it = placeKeys.cbegin(); it != placeKeys.cend(); ++it) {
            QVariantMap chosen = all.value(it.key()).toMap();
            if (names.contains(it.key()) && !chosen.contains(title)) {
                chosen.insert(title, *it);
                all.insert(it.key(), chosen);
            }
        }
        data.playlists.insert(keys::kPlaylistsTranspositions, all);
    }
    putSongSettings(data, title, entry.value(kSettings).toMap());
}

// A taken title's entry held again while the copy is kept.
void holdAgain(HeldEntries& held, const QString& title, const QVariantMap& entry) {
    for (const QVariant& place : entry.value(kPlaces).toList()) {
        const QVariantList pair = place.toList();
        // A playlist of several such titles is in each one's entry: held once, or every
        // load would hold it again and the record would grow with each save.
        const std::pair<QString, QStringList> stored{pair.value(0).toString(),
                                                     pair.value(1).toStringList()};
        if (pair.size() == 2 && !held.playlists.contains(stored)) {
            held.playlists.append(stored);
        }
    }
    const QVariantMap placeKeys = entry.value(kPlaceKeys).toMap();
    for (auto it = placeKeys.cbegin(); it != placeKeys.cend(); ++it) {
        QVariantMap chosen = held.playlistTranspositions.value(it.key()).toMap();
        chosen.insert(title, *it);
        held.playlistTranspositions.insert(it.key(), chosen);
    }
    if (entry.value(kInTrash).toBool() && !held.trash.contains(title)) {
        held.trash.append(title);
    }
    if (const QVariantMap settings = entry.value(kSettings).toMap(); !settings.isEmpty()) {
        held.songSettings.insert(title, settings);
    }
}

}  // namespace

bool afterLoad(LibraryData& data, const QVariantMap& stored, bool copyKept) {
    const QVariantMap taken = stored.value(kTakenTitlesKey).toMap();
    if (!copyKept) {
        // The copy was moved back or removed: where the title's song is another than the
        // one that took it, the copy is back and its song finds its entries again.
        data.held = {};
        bool gaveBack = false;
        for (auto it = taken.cbegin(); it != taken.cend(); ++it) {
            const QVariantMap entry = it->toMap();
            const auto song = data.songs.constFind(it.key());
            if (song != data.songs.cend() && songPrint(*song) != entry.value(kTakenBy).toString()) {
                giveBack(data, it.key(), entry);
                gaveBack = true;
            }
        }
        return gaveBack;
    }
    HeldEntries& held = data.held;
    held.songSettings = takeSongSettings(data);
    QSet<QString> titles;
    for (const auto& [name, list] : std::as_const(held.playlists)) {
        for (const QString& title : list) {
            if (!data.hasSong(title)) {
                titles.insert(title);
            }
        }
    }
    for (const QString& title : std::as_const(held.trash)) {
        titles.insert(title);
    }
    for (auto it = held.songSettings.cbegin(); it != held.songSettings.cend(); ++it) {
        titles.insert(it.key());
    }
    for (auto it = taken.cbegin(); it != taken.cend(); ++it) {
        holdAgain(held, it.key(), it->toMap());
        titles.insert(it.key());
    }
    held.titles = QStringList(titles.cbegin(), titles.cend());
    held.titles.sort();
    return false;
}

void writeSongSettingsBack(LibraryData& written, const LibraryData& data) {
    for (auto it = data.held.songSettings.cbegin(); it != data.held.songSettings.cend(); ++it) {
        if (!data.hasSong(it.key())) {
            putSongSettings(written, it.key(), it->toMap());
        }
    }
}

std::optional<QVariant> takenTitlesValue(const LibraryData& data) {
    QVariantMap value;
    for (const QString& title : data.held.titles) {
        const auto song = data.songs.constFind(title);
        if (song == data.songs.cend()) {
            continue;  // still held in the playlists, the trash and the maps themselves
        }
        QVariantMap entry;
        QVariantList places;
        for (const auto& [name, list] : data.held.playlists) {
            const QVariant place(QVariantList{name, list});
            if (list.contains(title) && !places.contains(place)) {
                places.append(place);
            }
        }
        if (!places.isEmpty()) {
            entry.insert(kPlaces, places);
        }
        QVariantMap placeKeys;
        for (auto it = data.held.playlistTranspositions.cbegin();
             it != data.held.playlistTranspositions.cend(); ++it) {
            if (const QVariantMap chosen = it->toMap(); chosen.contains(title)) {
                placeKeys.insert(it.key(), chosen.value(title));
            }
        }
        if (!placeKeys.isEmpty()) {
            entry.insert(kPlaceKeys, placeKeys);
        }
        if (data.held.trash.contains(title)) {
            entry.insert(kInTrash, true);
        }
        if (const QVariant settings = data.held.songSettings.value(title); settings.isValid()) {
            entry.insert(kSettings, settings);
        }
        if (!entry.isEmpty()) {
            entry.insert(kTakenBy, songPrint(*song));
            value.insert(title, entry);
        }
    }
    if (value.isEmpty()) {
        return std::nullopt;
    }
    return QVariant(value);
}

}  // namespace library::held
