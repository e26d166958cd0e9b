#include "library/library_loader.h"

#include <QSet>
#include <QTextBoundaryFinder>

#include "foundation/log.h"
#include "library/library_keys.h"
#include "library/song_index.h"
#include "library/title_numbering.h"
#include "library/title_order.h"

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
QString freeTitleWithinLimit(const QString& title, const QSet<QString>& seen) {
    QString base = title;
    for (;;) {
        const QString numbered =
            firstFreeNumberedTitle(base, TrailingNumberRule::LeadingDigits,
                                   [&](const QString& t) { return seen.contains(t); });
        if (numbered.size() <= kMaxTitleLength || base.isEmpty()) {
            return numbered;
        }
        base = shortenedTo(base, base.size() - (numbered.size() - kMaxTitleLength));
    }
}

// Steps of the song pass: every record becomes a song, in file order.
void loadRecords(LibraryData& data, const QList<library_file::Record>& records, QSet<QString>& seen,
                 QVariantList& refused, const Progress& progress) {
    const qsizetype count = records.size();
    data.songs.reserve(count);
    for (qsizetype k = 0; k < count; ++k) {
        if (k % 10 == 0) {
            report(progress, static_cast<double>(k) / static_cast<double>(count) * 0.3);
        }
        const library_file::Record& record = records.at(k);
        if (!record.isDictionary) {
            foundation::log("corrupted song: %@", record.other.toString());
            refused.append(record.other);
            continue;
        }
        model::Song song = record.song();
        repairEmptyFields(song);
        if (song.keySignature.size() > kMaxKeyLength) {
            foundation::log("corrupted song: %@", song.description());
            refused.append(record.stored());
            continue;
        }
        if (shortenOverlongFields(song)) {
            foundation::log("shortened an overlong field of the song %@", song.title);
        }
        if (seen.contains(song.title)) {
            song.title = freeTitleWithinLimit(song.title, seen);
        }
        seen.insert(song.title);
        data.userSongTitles.append(song.title);
        data.songs.insert(song.title, std::move(song));
    }
}

void cleanPlaylists(LibraryData& data, const QSet<QString>& seen, const Progress& progress) {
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
            if (seen.contains(title)) {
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

// The stored titles the library holds, in stored order, each once.
QStringList libraryTitles(const LibraryData& data, const QVariant& stored,
                          const std::function<void(qsizetype, qsizetype)>& after = {}) {
    const QStringList titles = stored.toStringList();
    QStringList kept;
    QSet<QString> added;
    for (qsizetype k = 0; k < titles.size(); ++k) {
        const QString& title = titles.at(k);
        if (data.hasSong(title) && !added.contains(title)) {
            kept.append(title);
            added.insert(title);
        }
        if (after) {
            after(k, titles.size());
        }
    }
    return kept;
}

void setupLibraryFromPersistenceData(LibraryData& data, const QVariantMap& stored,
                                     const Progress& progress) {
    // A song is in the main list or in the trash, never both: a title stored in both
    // (or a trash stored without a main list) stays in the trash, where the user put it.
    data.trashed = libraryTitles(data, stored.value(keys::kTrashedSongsArray));
    const QSet<QString> inTrash(data.trashed.cbegin(), data.trashed.cend());
    const auto notTrashed = [&](const QStringList& titles) {
        QStringList kept;
        kept.reserve(titles.size());
        for (const QString& title : titles) {
            if (!inTrash.contains(title)) {
                kept.append(title);
            }
        }
        return kept;
    };
    if (stored.contains(keys::kMainSongArray)) {
        data.mainLibrary = notTrashed(
            libraryTitles(data, stored.value(keys::kMainSongArray), [&](qsizetype k, qsizetype n) {
                report(progress, static_cast<double>(k) / static_cast<double>(n) * 0.25 + 0.5);
            }));
    } else {
        data.mainLibrary = notTrashed(data.userSongTitles);
    }
    data.lastViewed = libraryTitles(data, stored.value(keys::kLastViewedSongs));
    data.lastImport = libraryTitles(data, stored.value(keys::kLastImportedSongs));
    data.lastEdited = libraryTitles(data, stored.value(keys::kLastEditedSongs));
    const QSet<QString> inMain(data.mainLibrary.cbegin(), data.mainLibrary.cend());
    const auto count = static_cast<double>(data.userSongTitles.size());
    for (qsizetype k = 0; k < data.userSongTitles.size(); ++k) {
        const QString& title = data.userSongTitles.at(k);
        if (!inMain.contains(title) && !inTrash.contains(title)) {
            data.mainLibrary.append(title);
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

QVariantList loadSongs(LibraryData& data, const QList<library_file::Record>& records,
                       const QVariantMap& stored, const Progress& progress) {
    data.songs.clear();
    data.userSongTitles.clear();
    data.indexes = {};
    QSet<QString> seen;
    seen.reserve(records.size());
    QVariantList refused;
    loadRecords(data, records, seen, refused, progress);
    sortLocalized(data.userSongTitles);
    cleanPlaylists(data, seen, progress);
    matchPlaylistNames(data);
    setupLibraryFromPersistenceData(data, stored, progress);
    index::setupSongsSort(data);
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
