#include "library/library_loader.h"

#include <QSet>
#include <QTextBoundaryFinder>
#include <QVariantList>

#include "foundation/log.h"
#include "library/library_keys.h"
#include "library/song_index.h"
#include "library/title_numbering.h"
#include "library/title_order.h"

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace library::loader {
namespace {

void report(const Progress& progress, double value) {
    if (progress) {
        progress(value);
    }
}

void repairEmptyFields(model::Song& song) {
    if (song.title.isEmpty()) {
        song.title = QStringLiteral("Recovered song");
    }
    if (song.composer.isEmpty()) {
        song.composer = QStringLiteral("Composer Unknown");
    }
    if (song.style.isEmpty()) {
        song.style = QStringLiteral("Medium Swing");
    }
    if (song.keySignature.isEmpty()) {
        song.keySignature = QStringLiteral("C");
    }
}

// Libraries written before the exercises' composer was stored last name first hold it
// the other way round, which the lists' two-word flip showed as "Exercises Zorvi". The
// name is the program's own (a user's typing is stored flipped, so it never leaves
// this text), so it is read in the stored order; the file has it at the next save.
void storeExercisesComposerLastNameFirst(model::Song& song) {
    if (song.composer == keys::kEarlierExercisesComposer) {
        song.composer = QString(keys::kExercisesComposer);
    }
}

// A title, composer or style past its limit is cut back to it: the song stays, with
// the start of its text.
bool shortenOverlongFields(model::Song& song) {
    bool changed = false;
    const auto shorten = [&changed](QString& text, qsizetype limit) {
        if (text.size() > limit) {
            text = shortenedTo(text, limit);
            changed = true;
        }
    };
    shorten(song.title, kMaxTitleLength);
    shorten(song.composer, kMaxNameLength);
    shorten(song.composerLastName, kMaxNameLength);
    shorten(song.style, kMaxNameLength);
    return changed;
}

// The numbered title a duplicate takes, within the title limit: the base loses
// characters at its end until the numbered title fits.
QString freeTitleWithinLimit(const QString& title,
                             const std::function<bool(const QString&)>& isTaken) {
    QString base = title;
    for (;;) {
        const QString numbered =
            firstFreeNumberedTitle(base, TrailingNumberRule::LeadingDigits, isTaken);
        if (numbered.size() <= kMaxTitleLength || base.isEmpty()) {
            return numbered;
        }
        base = shortenedTo(base, base.size() - (numbered.size() - kMaxTitleLength));
    }
}

}  // namespace

namespace {

// A record's song repaired and shortened, under the title it holds.
LoadedRecord repairedRecord(const library_file::Record& record) {
    if (!record.isDictionary) {
        return {};
    }
    model::Song song = record.song();
    repairEmptyFields(song);
    storeExercisesComposerLastNameFirst(song);
    if (song.keySignature.size() > kMaxKeyLength) {
        return {};
    }
    const bool shortened = shortenOverlongFields(song);
    return {std::move(song), shortened};
}

}  // namespace

LoadedRecord loadRecord(const library_file::Record& record,
                        const std::function<bool(const QString&)>& isTaken) {
    LoadedRecord loaded = repairedRecord(record);
    if (loaded.song && isTaken(loaded.song->title)) {
        loaded.song->title = freeTitleWithinLimit(loaded.song->title, isTaken);
    }
    return loaded;
}

foundation::Result<std::optional<model::Song>> findSong(const QByteArray& bytes,
                                                        const QString& title) {
    QSet<QString> taken;
    const auto isTaken = [&taken](const QString& t) { return taken.contains(t); };
    std::optional<model::Song> found;
    const foundation::Result<bool> read =
        library_file::decode(bytes, [&](library_file::Record&& record) {
            // Titles first, without unscrambling a chart: only the song asked for needs one.
            library_file::Record titleOnly = record;
            titleOnly.chordProgression = QString();
            const LoadedRecord probe = loadRecord(titleOnly, isTaken);
            if (!probe.song) {
                return true;
            }
            if (probe.song->title == title) {
                found = loadRecord(record, isTaken).song;
                return false;
            }
            taken.insert(probe.song->title);
            return true;
        });
    if (!read) {
        return read.error();
    }
    return found;
}

namespace {

// A record of the file becomes a song under a free title, or a refused record; records
// come in file order.
void addRecord(LibraryData& data, const library_file::Record& record, QVariantList& refused) {
    LoadedRecord loaded = repairedRecord(record);
    if (!loaded.song) {
        foundation::log("corrupted song: %@", record.isDictionary ? record.song().description()
                                                                  : record.other.toString());
        refused.append(record.stored());
        return;
    }
    if (loaded.shortened) {
        foundation::log("shortened an overlong field of the song %@", loaded.song->title);
    }
    model::Song& song = *loaded.song;
    // One lookup finds the title free and makes its place; a title the records
    // before took (rare) is numbered.
    const qsizetype before = data.songs.size();
    model::Song* place = &data.songs[song.title];
    if (data.songs.size() == before) {
        const auto isTaken = [&data](const QString& title) { return data.hasSong(title); };
        song.title = freeTitleWithinLimit(song.title, isTaken);
        place = &data.songs[song.title];
    }
    data.userSongTitles.append(song.title);
    *place = std::move(song);
}

void startSongs(LibraryData& data, qsizetype expected) {
    data.songs.clear();
    data.userSongTitles.clear();
    data.indexes = {};
    data.songs.reserve(expected);
    data.userSongTitles.reserve(expected);
}

// Steps of the song pass: every record becomes a song, in file order.
void loadRecords(LibraryData& data, QList<library_file::Record>& records, QVariantList& refused,
                 const Progress& progress) {
    const qsizetype count = records.size();
    for (qsizetype k = 0; k < count; ++k) {
        if (k % 10 == 0) {
            report(progress, static_cast<double>(k) / static_cast<double>(count) * 0.3);
        }
        // Each record lets go of its texts once it is a song: the file's records and the
        // songs are never both whole in memory.
        addRecord(data, std::exchange(records[k], {}), refused);
    }
}

// Where the song of each title is held. The table's keys share their text with the
// titles (Qt's texts are shared), so a song is found by the address of its title's
// text, without hashing every title again.
std::vector<const model::Song*> heldSongs(const LibraryData& data) {
    std::vector<std::pair<const QChar*, const model::Song*>> byText;
    byText.reserve(size_t(data.songs.size()));
    for (auto it = data.songs.cbegin(); it != data.songs.cend(); ++it) {
        byText.emplace_back(it.key().constData(), &it.value());
    }
    const auto byAddress = [](const auto& a, const auto& b) {
        return std::less<const QChar*>()(a.first, b.first);
    };
    std::sort(byText.begin(), byText.end(), byAddress);
    std::vector<const model::Song*> held;
    held.reserve(size_t(data.userSongTitles.size()));
    for (const QString& title : data.userSongTitles) {
        const auto found = std::lower_bound(
            byText.cbegin(), byText.cend(),
            std::pair<const QChar*, const model::Song*>(title.constData(), nullptr), byAddress);
        const bool same = found != byText.cend() && found->first == title.constData() &&
                          found->second->title.size() == title.size();
        held.push_back(same ? found->second : &*data.songs.constFind(title));
    }
    return held;
}

// What the cleaning below and the trash's setup drop, as HeldEntries: the library's
// owner keeps it only while a kept copy of a damaged library may hold those songs.
void noteHeldEntries(LibraryData& data, const QVariantMap& stored) {
    data.held = {};
    const QVariantList lists = data.playlists.value(keys::kPlaylistsArray).toList();
    const QStringList names = data.playlists.value(keys::kPlaylistNames).toStringList();
    const QVariantMap transpositions = data.playlists.value(keys::kPlaylistsTranspositions).toMap();
    for (qsizetype i = 0; i < lists.size() && i < names.size(); ++i) {
        const QStringList titles = lists.at(i).toStringList();
        const QVariantMap chosen = transpositions.value(names.at(i)).toMap();
        QVariantMap heldKeys;
        bool missing = false;
        for (const QString& title : titles) {
            if (data.hasSong(title)) {
                continue;
            }
            missing = true;
            if (chosen.contains(title)) {
                heldKeys.insert(title, chosen.value(title));
            }
        }
        if (missing) {
            data.held.playlists.append({names.at(i), titles});
        }
        if (!heldKeys.isEmpty()) {
            data.held.playlistTranspositions.insert(names.at(i), heldKeys);
        }
    }
    for (const QString& title : stored.value(keys::kTrashedSongsArray).toStringList()) {
        if (!data.hasSong(title) && !data.held.trash.contains(title)) {
            data.held.trash.append(title);
        }
    }
}

void cleanPlaylists(LibraryData& data, const Progress& progress) {
    QVariantList lists = data.playlists.value(keys::kPlaylistsArray).toList();
    const QStringList names = data.playlists.value(keys::kPlaylistNames).toStringList();
    const auto playlistCount = static_cast<double>(lists.size());
    for (qsizetype i = 0; i < lists.size(); ++i) {
        const QStringList visited = lists.at(i).toStringList();
        const auto titleCount = static_cast<double>(visited.size());
        for (qsizetype j = 0; j < visited.size(); ++j) {
            report(progress, 0.3 + static_cast<double>(i) * (0.1 / playlistCount) +
                                 static_cast<double>(j) * (0.1 / playlistCount) / titleCount);
            const QString& title = visited.at(j);
            if (data.hasSong(title)) {
                continue;
            }
            QStringList titles = lists.at(i).toStringList();
            titles.removeAll(title);
            lists[i] = titles;
            data.playlists.insert(keys::kPlaylistsArray, lists);
            if (i < names.size() && data.playlists.contains(keys::kPlaylistsTranspositions)) {
                QVariantMap all = data.playlists.value(keys::kPlaylistsTranspositions).toMap();
                if (all.contains(names.at(i))) {
                    QVariantMap forPlaylist = all.value(names.at(i)).toMap();
                    forPlaylist.remove(title);
                    all.insert(names.at(i), forPlaylist);
                    data.playlists.insert(keys::kPlaylistsTranspositions, all);
                }
            }
        }
    }
}

void matchPlaylistNames(LibraryData& data) {
    const qsizetype listCount = data.playlists.value(keys::kPlaylistsArray).toList().size();
    const QStringList stored = data.playlists.value(keys::kPlaylistNames).toStringList();
    QStringList names = stored;
    for (int number = 1; names.size() < listCount; ++number) {
        const QString name = QStringLiteral("Playlist %1").arg(number);
        if (!names.contains(name)) {
            names.append(name);
        }
    }
    while (names.size() > listCount) {
        names.removeLast();
    }
    if (names != stored) {
        data.playlists.insert(keys::kPlaylistNames, names);
    }
}

// The stored titles the library holds, in stored order, each once; `marks` (one per
// library title) is set for each title kept. Titles whose mark `skip` has set are left out.
// `positions`, when given, gets each kept title's place in the sorted title list.
QStringList libraryTitles(const TitleRanks& ranks, const QVariant& stored, std::vector<char>& marks,
                          const std::vector<char>* skip = nullptr,
                          const std::function<void(qsizetype, qsizetype)>& after = {},
                          std::vector<qsizetype>* positions = nullptr) {
    marks.assign(static_cast<size_t>(ranks.size()), 0);
    const QStringList titles = stored.toStringList();
    QStringList kept;
    kept.reserve(titles.size());
    for (qsizetype k = 0; k < titles.size(); ++k) {
        const QString& title = titles.at(k);
        const auto found = ranks.find(QStringView(title));
        const qsizetype at = found == ranks.cend() ? -1 : found->second.position;
        if (at >= 0 && marks[size_t(at)] == 0 && (skip == nullptr || (*skip)[size_t(at)] == 0)) {
            kept.append(title);
            marks[size_t(at)] = 1;
            if (positions != nullptr) {
                positions->push_back(at);
            }
        }
        if (after) {
            after(k, titles.size());
        }
    }
    return kept;
}

// `ranks`: those of the sorted title list, one per title. Returns the place of each
// title of the main list in the sorted title list.
std::vector<qsizetype> setupLibraryFromPersistenceData(LibraryData& data, const QVariantMap& stored,
                                                       const TitleRanks& ranks,
                                                       const Progress& progress) {
    std::vector<qsizetype> mainPositions;
    // A song is in the main list or in the trash, never both: a title stored in both
    // (or a trash stored without a main list) stays in the trash, where the user put it.
    std::vector<char> inTrash;
    data.trashed = libraryTitles(ranks, stored.value(keys::kTrashedSongsArray), inTrash);
    std::vector<char> inMain;
    mainPositions.reserve(size_t(data.userSongTitles.size()));
    if (stored.contains(keys::kMainSongArray)) {
        data.mainLibrary = libraryTitles(
            ranks, stored.value(keys::kMainSongArray), inMain, &inTrash,
            [&](qsizetype k, qsizetype n) {
                report(progress, static_cast<double>(k) / static_cast<double>(n) * 0.25 + 0.5);
            },
            &mainPositions);
    } else {
        data.mainLibrary.clear();
        inMain.assign(static_cast<size_t>(ranks.size()), 0);
    }
    std::vector<char> scratch;
    data.lastViewed = libraryTitles(ranks, stored.value(keys::kLastViewedSongs), scratch);
    data.lastImport = libraryTitles(ranks, stored.value(keys::kLastImportedSongs), scratch);
    data.lastEdited = libraryTitles(ranks, stored.value(keys::kLastEditedSongs), scratch);
    const auto count = static_cast<double>(data.userSongTitles.size());
    for (qsizetype k = 0; k < data.userSongTitles.size(); ++k) {
        if (inMain[size_t(k)] == 0 && inTrash[size_t(k)] == 0) {
            data.mainLibrary.append(data.userSongTitles.at(k));
            mainPositions.push_back(k);
        }
        report(progress, static_cast<double>(k) / count * 0.25 + 0.75);
    }
    return mainPositions;
}

// The main list in the library's order (rank order, equal ranks in the list's order),
// each title with its song.
std::vector<index::FiledSong> mainListInOrder(const LibraryData& data, const TitleRanks& ranks,
                                              const std::vector<qsizetype>& mainPositions,
                                              const std::vector<const model::Song*>& held) {
    std::vector<qsizetype> rankAt(size_t(data.userSongTitles.size()), 0);
    for (const auto& [title, rank] : ranks) {
        rankAt[size_t(rank.position)] = rank.rank;
    }
    std::vector<std::pair<qsizetype, qsizetype>> order;  // rank, place in the main list
    order.reserve(mainPositions.size());
    for (size_t i = 0; i < mainPositions.size(); ++i) {
        order.emplace_back(rankAt[size_t(mainPositions[i])], qsizetype(i));
    }
    std::sort(order.begin(), order.end());
    std::vector<index::FiledSong> filed;
    filed.reserve(order.size());
    for (const auto& [rank, i] : order) {
        filed.push_back({&data.mainLibrary.at(i), held[size_t(mainPositions[size_t(i)])]});
    }
    return filed;
}

}  // namespace

SettingsMaps loadSettingsMaps(const QVariantMap& stored) {
    SettingsMaps maps;
    for (const QLatin1StringView key : {keys::kTransposedSongTitles, keys::kTransposedSongValues}) {
        if (stored.contains(key)) {
            maps.persistence.insert(key, stored.value(key));
        }
    }
    for (const QLatin1StringView key : {keys::kPlaylistNames, keys::kPlaylistsArray}) {
        maps.playlists.insert(key, stored.contains(key) ? stored.value(key) : QVariantList());
    }
    if (stored.contains(keys::kPlaylistsTranspositions)) {
        maps.playlists.insert(keys::kPlaylistsTranspositions,
                              stored.value(keys::kPlaylistsTranspositions));
    }
    if (stored.contains(keys::kPlayerPersistence)) {
        maps.playerPersistence = stored.value(keys::kPlayerPersistence).toMap();
    } else {
        const std::pair<QLatin1StringView, QLatin1StringView> migrations[] = {
            {keys::kOldPlayerStyle, keys::kPlayerStyle},
            {keys::kOldPlayerTempo, keys::kPlayerTempo},
            {keys::kOldPlayerChoruses, keys::kPlayerChoruses}};
        for (const auto& [oldKey, newKey] : migrations) {
            if (stored.contains(oldKey)) {
                maps.playerPersistence.insert(
                    newKey, QVariantMap{{keys::kMainLibraryPlaylistKey, stored.value(oldKey)}});
            }
        }
    }
    maps.chordDiagrams = stored.value(keys::kChordDiagramsPersistence).toMap();
    return maps;
}

namespace {

// What follows the song pass: the title order, the lists and the indexes.
void finishSongs(LibraryData& data, const QVariantMap& stored, const Progress& progress) {
    const TitleRanks ranks = sortLocalizedRanked(data.userSongTitles);
    const std::vector<const model::Song*> held = heldSongs(data);
    noteHeldEntries(data, stored);
    cleanPlaylists(data, progress);
    matchPlaylistNames(data);
    const std::vector<qsizetype> mainPositions =
        setupLibraryFromPersistenceData(data, stored, ranks, progress);
    const auto inOrder = mainListInOrder(data, ranks, mainPositions, held);
    index::setupSongsSortInOrder(data, inOrder);
    report(progress, 1.0);
}

}  // namespace

QVariantList loadSongs(LibraryData& data, QList<library_file::Record> records,
                       const QVariantMap& stored, const Progress& progress) {
    startSongs(data, records.size());
    QVariantList refused;
    loadRecords(data, records, refused, progress);
    finishSongs(data, stored, progress);
    return refused;
}

foundation::Result<QVariantList> loadSongsFromFile(LibraryData& data, QByteArray bytes,
                                                   library_file::Charts charts,
                                                   const QVariantMap& stored,
                                                   const Progress& progress) {
    // The records first, then the songs: the file's bytes go before the songs' table
    // is made, and each record goes once it is a song (a deque gives its memory back as
    // it empties), so neither the bytes and the songs nor the records and the songs are
    // ever all in memory together.
    std::deque<library_file::Record> records;
    const foundation::Result<bool> read = library_file::decode(
        bytes,
        [&records](library_file::Record&& record) {
            records.push_back(std::move(record));
            return true;
        },
        charts);
    bytes = QByteArray();
    if (!read) {
        startSongs(data, 0);
        return read.error();
    }
    const qsizetype count = qsizetype(records.size());
    startSongs(data, count);
    QVariantList refused;
    for (qsizetype k = 0; k < count; ++k) {
        if (k % 10 == 0) {
            report(progress, static_cast<double>(k) / static_cast<double>(count) * 0.3);
        }
        addRecord(data, records.front(), refused);
        records.pop_front();
    }
    finishSongs(data, stored, progress);
    return refused;
}

QString shortenedTo(const QString& text, qsizetype limit) {
    if (text.size() <= limit) {
        return text;
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(limit);
    if (!graphemes.isAtBoundary()) {
        graphemes.toPreviousBoundary();
    }
    return text.left(std::max<qsizetype>(graphemes.position(), 0));
}

bool hasOverlongField(const model::Song& song) {
    return song.title.size() > kMaxTitleLength || song.composer.size() > kMaxNameLength ||
           song.composerLastName.size() > kMaxNameLength || song.style.size() > kMaxNameLength ||
           song.keySignature.size() > kMaxKeyLength;
}

}  // namespace library::loader
