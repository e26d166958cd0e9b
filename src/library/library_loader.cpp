#include "library/library_loader.h"

#include <QSet>
#include <QTextBoundaryFinder>
#include <QVariantList>

#include "foundation/log.h"
#include "library/library_keys.h"
#include "library/song_index.h"
#include "library/title_numbering.h"
#include "library/title_order.h"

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

LoadedRecord loadRecord(const library_file::Record& record,
                        const std::function<bool(const QString&)>& isTaken) {
    if (!record.isDictionary) {
        return {};
    }
    model::Song song = record.song();
    repairEmptyFields(song);
    if (song.keySignature.size() > kMaxKeyLength) {
        return {};
    }
    const bool shortened = shortenOverlongFields(song);
    if (isTaken(song.title)) {
        song.title = freeTitleWithinLimit(song.title, isTaken);
    }
    return {std::move(song), shortened};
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

// Steps of the song pass: every record becomes a song, in file order.
void loadRecords(LibraryData& data, QList<library_file::Record>& records, QVariantList& refused,
                 const Progress& progress) {
    const qsizetype count = records.size();
    data.songs.reserve(count);
    for (qsizetype k = 0; k < count; ++k) {
        if (k % 10 == 0) {
            report(progress, static_cast<double>(k) / static_cast<double>(count) * 0.3);
        }
        // Each record lets go of its texts once it is a song: the file's records and the
        // songs are never both whole in memory.
        const library_file::Record record = std::exchange(records[k], {});
        // The titles seen so far are the keys of the songs.
        LoadedRecord loaded =
            loadRecord(record, [&data](const QString& title) { return data.hasSong(title); });
        if (!loaded.song) {
            foundation::log("corrupted song: %@", record.isDictionary ? record.song().description()
                                                                      : record.other.toString());
            refused.append(record.stored());
            continue;
        }
        if (loaded.shortened) {
            foundation::log("shortened an overlong field of the song %@", loaded.song->title);
        }
        model::Song& song = *loaded.song;
        data.userSongTitles.append(song.title);
        data.songs.insert(song.title, std::move(song));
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
QStringList libraryTitles(const TitleRanks& ranks, const QVariant& stored, std::vector<char>& marks,
                          const std::vector<char>* skip = nullptr,
                          const std::function<void(qsizetype, qsizetype)>& after = {}) {
    marks.assign(static_cast<size_t>(ranks.size()), 0);
    const QStringList titles = stored.toStringList();
    QStringList kept;
    kept.reserve(titles.size());
    for (qsizetype k = 0; k < titles.size(); ++k) {
        const QString& title = titles.at(k);
        const auto found = ranks.constFind(title);
        const qsizetype at = found == ranks.cend() ? -1 : found->position;
        if (at >= 0 && marks[size_t(at)] == 0 && (skip == nullptr || (*skip)[size_t(at)] == 0)) {
            kept.append(title);
            marks[size_t(at)] = 1;
        }
        if (after) {
            after(k, titles.size());
        }
    }
    return kept;
}

// `ranks`: those of the sorted title list, one per title.
void setupLibraryFromPersistenceData(LibraryData& data, const QVariantMap& stored,
                                     const TitleRanks& ranks, const Progress& progress) {
    // A song is in the main list or in the trash, never both: a title stored in both
    // (or a trash stored without a main list) stays in the trash, where the user put it.
    std::vector<char> inTrash;
    data.trashed = libraryTitles(ranks, stored.value(keys::kTrashedSongsArray), inTrash);
    std::vector<char> inMain;
    if (stored.contains(keys::kMainSongArray)) {
        data.mainLibrary = libraryTitles(
            ranks, stored.value(keys::kMainSongArray), inMain, &inTrash,
            [&](qsizetype k, qsizetype n) {
                report(progress, static_cast<double>(k) / static_cast<double>(n) * 0.25 + 0.5);
            });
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
        }
        report(progress, static_cast<double>(k) / count * 0.25 + 0.75);
    }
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
            maps.keysToRemove.append(oldKey);
        }
    }
    maps.chordDiagrams = stored.value(keys::kChordDiagramsPersistence).toMap();
    return maps;
}

QVariantList loadSongs(LibraryData& data, QList<library_file::Record> records,
                       const QVariantMap& stored, const Progress& progress) {
    data.songs.clear();
    data.userSongTitles.clear();
    data.indexes = {};
    QVariantList refused;
    loadRecords(data, records, refused, progress);
    const TitleRanks ranks = sortLocalizedRanked(data.userSongTitles);
    cleanPlaylists(data, progress);
    matchPlaylistNames(data);
    setupLibraryFromPersistenceData(data, stored, ranks, progress);
    index::setupSongsSort(data, &ranks);
    report(progress, 1.0);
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
