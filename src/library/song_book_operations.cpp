// The operations of SongBook: each takes the library's mutex and runs one function
// of the library's modules on the data.
#include <QDir>
#include <QFileInfo>

#include "foundation/defaults.h"
#include "foundation/log.h"
#include "foundation/notification_center.h"
#include "library/library_commit.h"
#include "library/library_file.h"
#include "library/library_keys.h"
#include "library/library_loader.h"
#include "library/library_lock.h"
#include "library/library_store.h"
#include "library/per_song_settings.h"
#include "library/save_scheduler.h"
#include "library/song_book.h"
#include "library/song_index.h"
#include "library/song_operations.h"
#include "library/title_order.h"
#include "model/field_text.h"

namespace library {
namespace {

// 2001-01-01 00:00:00 UTC, the platform's reference date, in Unix seconds.
constexpr qint64 kReferenceDateUnixSeconds = 978307200;

// A song with a text the library's files cannot keep is refused at the door: stored, it
// would make the library file unreadable at the next start.
bool refusesText(const model::Song& song) {
    const std::optional<model::RefusedField> refused = model::refusedField(song);
    if (refused) {
        foundation::log("can't store a song. Its %@ holds %@", refused->field, refused->character);
    }
    return refused.has_value();
}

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

}  // namespace

QStringList SongBook::songNameIndexes() const {
    return locked([](const LibraryData& data) { return data.indexes.songNameIndexes; });
}

QStringList SongBook::composers() const {
    return locked([](const LibraryData& data) { return data.indexes.composersArray; });
}

QStringList SongBook::composersIndexes() const {
    return locked([](const LibraryData& data) { return data.indexes.composersIndexesArray; });
}

QStringList SongBook::songStyles() const {
    return locked([](const LibraryData& data) { return data.indexes.songStyles; });
}

bool SongBook::addSongStyle(const QString& style) {
    return locked([&](LibraryData& data) {
        QStringList& styles = data.indexes.songStyles;
        if (style.isEmpty() || !model::isFieldText(style) || styles.contains(style)) {
            return false;
        }
        styles.append(style);
        sortLocalized(styles);
        return true;
    });
}

std::optional<QList<model::Song>> SongBook::songsWithInitialLetter(const QString& letter) const {
    return locked([&](const LibraryData& data) {
        return songsUnder(data, data.indexes.nameIndexes, letter);
    });
}

std::optional<model::Song> SongBook::songWithInitialLetter(const QString& letter,
                                                           qsizetype row) const {
    return locked([&](const LibraryData& data) -> std::optional<model::Song> {
        const auto found = data.indexes.nameIndexes.constFind(letter);
        if (found == data.indexes.nameIndexes.cend() || row < 0) {
            return std::nullopt;
        }
        // As songsWithInitialLetter: titles without a song take no row.
        qsizetype at = 0;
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
    });
}

QStringList SongBook::titlesInTitleOrderWhere(
    const std::function<bool(const model::Song&)>& keep) const {
    return locked([&](const LibraryData& data) {
        QStringList kept;
        for (const QString& letter : data.indexes.songNameIndexes) {
            const auto found = data.indexes.nameIndexes.constFind(letter);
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
    });
}

std::optional<QList<model::Song>> SongBook::songsByComposer(const QString& composer) const {
    return locked([&](const LibraryData& data) {
        return songsUnder(data, data.indexes.composers, composer);
    });
}

std::optional<QList<model::Song>> SongBook::songsWithStyle(const QString& style) const {
    return locked([&](const LibraryData& data) {
        return songsUnder(data, data.indexes.styles, index::styleKey(style));
    });
}

std::optional<QStringList> SongBook::composersWithInitialLetter(const QString& letter) const {
    return locked([&](const LibraryData& data) -> std::optional<QStringList> {
        const auto found = data.indexes.composersIndexes.constFind(letter);
        if (found == data.indexes.composersIndexes.cend()) {
            return std::nullopt;
        }
        return *found;
    });
}

QStringList SongBook::songTitlesWithInitialLetter(const QString& letter) const {
    return locked([&](const LibraryData& data) { return data.indexes.nameIndexes.value(letter); });
}

qsizetype SongBook::songTitleCountWithInitialLetter(const QString& letter) const {
    return locked([&](const LibraryData& data) -> qsizetype {
        const auto found = data.indexes.nameIndexes.constFind(letter);
        return found == data.indexes.nameIndexes.cend() ? 0 : found->size();
    });
}

QStringList SongBook::songTitlesByComposer(const QString& composer) const {
    return locked([&](const LibraryData& data) { return data.indexes.composers.value(composer); });
}

QStringList SongBook::songTitlesWithStyle(const QString& style) const {
    return locked(
        [&](const LibraryData& data) { return data.indexes.styles.value(index::styleKey(style)); });
}

std::optional<QHash<QString, QStringList>> SongBook::songTitlesSortedBy(int order) const {
    return locked([&](const LibraryData& data) -> std::optional<QHash<QString, QStringList>> {
        switch (order) {
            case 0:
                return data.indexes.nameIndexes;
            case 1:
                return data.indexes.composers;
            case 2:
                return data.indexes.styles;
            default:
                return std::nullopt;
        }
    });
}

void SongBook::setupSongsSort() {
    locked([](LibraryData& data) { index::setupSongsSort(data); });
}

void SongBook::refreshComposersAndStyles() {
    locked([](LibraryData& data) { index::refreshComposersAndStyles(data); });
}

void SongBook::sortEverything() {
    locked([](LibraryData& data) { index::sortEverything(data); });
}

bool SongBook::addUserSong(const QString& title, const QString& composer, const QString& style,
                           const QString& timeSignature, const QString& keySignature,
                           const QString& chordProgression) {
    return locked([&](LibraryData& data) {
        return songs::addUserSong(data, title, composer, style, timeSignature, keySignature,
                                  chordProgression);
    });
}

bool SongBook::addSongToLibrary(const model::Song& song) {
    return locked([&](LibraryData& data) {
        if (song.title.isEmpty() || data.hasSong(song.title)) {
            foundation::log("can't add %@. Already in UserSongs", song.title);
            return false;
        }
        if (refusesText(song)) {
            return false;
        }
        songs::addSongToLibrary(data, song);
        return true;
    });
}

bool SongBook::updateSong(const model::Song& song) {
    return locked([&](LibraryData& data) {
        const auto found = data.songs.find(song.title);
        if (found == data.songs.end() || refusesText(song)) {
            return false;
        }
        *found = song;
        return true;
    });
}

SongEditResult SongBook::saveEdit(const SongEdit& edit) {
    return locked([&](LibraryData& data) {
        SongEditResult result;
        const model::Song& song = edit.song;
        if (refusesText(song)) {
            return result;
        }
        if (data.userSongTitles.contains(song.title)) {
            const auto found = data.songs.find(song.title);
            if (found == data.songs.end()) {
                return result;
            }
            found->composer = song.composer;
            found->style = song.style;
            found->keySignature = song.keySignature;
            found->chordProgression = song.chordProgression;
            found->timeSignature = QString();
        } else {
            if (!songs::addUserSong(data, song.title, song.composer, song.style, QString(),
                                    song.keySignature, song.chordProgression)) {
                return result;
            }
            result.added = true;
            index::sortEverything(data);
        }
        result.stored = true;
        if (edit.lastEdited) {
            songs::pushRecent(data.lastEdited, song.title);
        }
        if (!edit.oldTitle.isNull()) {
            songs::renameSongInPlaylists(data, edit.oldTitle, song.title);
            if (edit.oldTitle != song.title && data.hasSong(edit.oldTitle)) {
                songs::deleteSong(data, edit.oldTitle);
            }
        }
        index::refreshComposersAndStyles(data);
        return result;
    });
}

void SongBook::changeAtOnce(const std::function<void()>& steps) {
    bool changed = false;
    {
        std::lock_guard lock(m_mutex);
        struct Depth {
            SongBook& book;
            bool& changed;
            ~Depth() {
                if (--book.m_changeDepth == 0) {
                    changed = std::exchange(book.m_changedAtOnce, false);
                }
            }
        } depth{*this, changed};
        ++m_changeDepth;
        steps();
    }
    if (changed) {
        announceChange();
    }
}

void SongBook::renameSongInPlaylists(const QString& oldTitle, const QString& newTitle) {
    locked([&](LibraryData& data) { songs::renameSongInPlaylists(data, oldTitle, newTitle); });
}

bool SongBook::renameTrashedSong(const QString& title) {
    const qint64 seconds = m_options.clock().toSecsSinceEpoch() - kReferenceDateUnixSeconds;
    return locked(
        [&](LibraryData& data) { return songs::renameTrashedSong(data, title, seconds); });
}

void SongBook::deleteSong(const QString& title) {
    locked([&](LibraryData& data) { songs::deleteSong(data, title); });
}

int SongBook::restoreExercises() {
    const QVariantList records = exerciseRecords();
    const int added =
        locked([&](LibraryData& data) { return songs::restoreExercises(data, records); });
    (void)savePersistenceData();  // a failure is posted
    return added;
}

void SongBook::eraseAllContent() {
    locked([](LibraryData& data) {
        data.playlists.clear();
        data.persistence.clear();
        data.userSongTitles.clear();
        data.mainLibrary.clear();
        data.lastViewed.clear();
        data.lastEdited.clear();
        data.trashed.clear();
        data.songs.clear();
        data.playerPersistence.clear();
        data.chordDiagrams.clear();
        index::refreshComposersAndStyles(data);
        index::sortEverything(data);
    });
    (void)savePersistenceData();  // a failure is posted
    // The reload keeps recent titles only where a song is left, so the last-imported
    // list, which the erase leaves alone, ends empty too; its stored copy follows.
    setupSongsArray();
    (void)savePersistenceDataUserDefaults();
    m_defaults.removeObject(QString(keys::kPlayerPersistence));
    m_defaults.removeObject(QString(keys::kChordDiagramsPersistence));
    (void)reportSave(m_defaults.synchronize());
}

std::optional<QString> SongBook::increaseNumberAtEndOfTitle(const QString& title) const {
    return locked(
        [&](const LibraryData& data) { return songs::increaseNumberAtEndOfTitle(data, title); });
}

bool SongBook::trashSong(const QString& title, bool rebuild) {
    return locked([&](LibraryData& data) { return songs::trashSong(data, title, rebuild); });
}

bool SongBook::untrashSong(const QString& title) {
    return locked([&](LibraryData& data) { return songs::untrashSong(data, title); });
}

void SongBook::addSongToUntrash(const QString& title) {
    locked([&](LibraryData& data) { songs::addSongToUntrash(data, title); });
}

void SongBook::finaliseSongsToUntrash() {
    locked([](LibraryData& data) { songs::finaliseSongsToUntrash(data); });
}

foundation::Status SongBook::emptyTrash(const Progress& progress) {
    locked([&](LibraryData& data) { songs::emptyTrash(data, progress); });
    return savePersistenceData();
}

foundation::Status SongBook::checkSanityOfPlaylists() {
    locked([](LibraryData& data) { songs::checkSanityOfPlaylists(data); });
    return savePersistenceData();
}

QStringList SongBook::playlistNames() const {
    return locked([](const LibraryData& data) { return songs::playlistNames(data); });
}

std::optional<QStringList> SongBook::playlist(const QString& name) const {
    return locked([&](const LibraryData& data) { return songs::playlistTitles(data, name); });
}

bool SongBook::createPlaylist(const QString& name) {
    return locked([&](LibraryData& data) { return songs::createPlaylist(data, name); });
}

bool SongBook::renamePlaylist(const QString& oldName, const QString& newName) {
    return locked([&](LibraryData& data) { return songs::renamePlaylist(data, oldName, newName); });
}

bool SongBook::deletePlaylist(const QString& name) {
    return locked([&](LibraryData& data) { return songs::deletePlaylist(data, name); });
}

bool SongBook::addSongToPlaylist(const QString& name, const QString& title) {
    return locked([&](LibraryData& data) { return songs::addSongToPlaylist(data, name, title); });
}

bool SongBook::removeSongFromPlaylist(const QString& name, const QString& title) {
    return locked(
        [&](LibraryData& data) { return songs::removeSongFromPlaylist(data, name, title); });
}

bool SongBook::movePlaylistEntry(const QString& name, qsizetype from, qsizetype to) {
    return locked(
        [&](LibraryData& data) { return songs::movePlaylistEntry(data, name, from, to); });
}

bool SongBook::removePlaylistEntry(const QString& name, qsizetype index) {
    return locked([&](LibraryData& data) { return songs::removePlaylistEntry(data, name, index); });
}

bool SongBook::addSongToPlaylistWithSettings(const QString& name, const QString& title,
                                             const QString& settingsFrom, bool create) {
    return locked([&](LibraryData& data) {
        if (create && !songs::createPlaylist(data, name)) {
            return false;
        }
        if (!songs::addSongToPlaylist(data, name, title)) {
            return create;  // the new playlist stands, empty
        }
        settings::copySettings(data, title, settingsFrom, name);
        return true;
    });
}

bool SongBook::removePlaylistEntryWithSettings(const QString& name, qsizetype index, bool trash) {
    return locked([&](LibraryData& data) {
        const QStringList titles = songs::playlistTitles(data, name).value_or(QStringList());
        if (index < 0 || index >= titles.size()) {
            return false;
        }
        const QString title = titles.at(index);
        if (!songs::removePlaylistEntry(data, name, index)) {
            return false;
        }
        settings::deletePlaylistSettings(data, title, name);
        if (trash) {
            songs::trashSong(data, title, true);
        }
        return true;
    });
}

void SongBook::removeSongFromPlaylistWithSettings(const QString& name, const QString& title) {
    locked([&](LibraryData& data) {
        while (songs::removeSongFromPlaylist(data, name, title)) {
        }
        settings::deletePlaylistSettings(data, title, name);
    });
}

bool SongBook::reorderPlaylist(const QString& name, const QStringList& order) {
    return locked([&](LibraryData& data) { return songs::reorderPlaylist(data, name, order); });
}

bool SongBook::movePlaylist(qsizetype from, qsizetype to) {
    return locked([&](LibraryData& data) { return songs::movePlaylist(data, from, to); });
}

bool SongBook::trashPlaylistAndSongs(const QString& name, const CountProgress& progress) {
    return locked([&](LibraryData& data) {
        const auto titles = songs::playlistTitles(data, name);
        if (!titles) {
            return false;
        }
        // A copy: trashing takes each title out of this very playlist.
        const QStringList copy = *titles;
        for (qsizetype i = 0; i < copy.size(); ++i) {
            songs::trashSong(data, copy.at(i), false);
            if (progress) {
                progress(i + 1, copy.size());
            }
        }
        if (!copy.isEmpty()) {
            index::setupSongsSort(data);
        }
        return songs::deletePlaylist(data, name);
    });
}

void SongBook::untrashAll(const CountProgress& progress) {
    locked([&](LibraryData& data) {
        const QStringList copy = data.trashed;
        for (qsizetype i = 0; i < copy.size(); ++i) {
            songs::addSongToUntrash(data, copy.at(i));
            if (progress) {
                progress(i + 1, copy.size());
            }
        }
        songs::finaliseSongsToUntrash(data);
    });
}

std::optional<int> SongBook::transposition(const QString& title, const QString& playlist) {
    // A read changes nothing and announces nothing; only a stored key outside the key
    // tables is cleaned away, as a change of its own.
    const std::optional<qint64> stored = std::as_const(*this).locked([&](const LibraryData& data) {
        return settings::storedTransposition(data, title, playlist);
    });
    if (stored && *stored >= 0 && *stored <= settings::kHighestKey) {
        return static_cast<int>(*stored);
    }
    if (!stored) {
        return std::nullopt;
    }
    return locked(
        [&](LibraryData& data) { return settings::transposition(data, title, playlist); });
}

void SongBook::setTransposition(const QString& title, const QString& playlist, int key,
                                int originalKey) {
    locked([&](LibraryData& data) {
        settings::setTransposition(data, title, playlist, key, originalKey);
    });
}

void SongBook::deleteTransposition(const QString& title) {
    locked([&](LibraryData& data) { settings::deleteTransposition(data, title); });
}

std::optional<QString> SongBook::playerSetting(const QString& settingKey, const QString& title,
                                               const QString& playlist) const {
    return locked([&](const LibraryData& data) {
        return settings::playerSetting(data, settingKey, title, playlist);
    });
}

void SongBook::setPlayerSetting(const QString& settingKey, const std::optional<QString>& value,
                                const QString& title, const QString& playlist) {
    locked([&](LibraryData& data) {
        settings::setPlayerSetting(data, settingKey, value, title, playlist);
    });
}

void SongBook::renamePlayerSettings(const QString& oldTitle, const QString& settingKey,
                                    const QString& newTitle) {
    locked([&](LibraryData& data) {
        settings::renamePlayerSettings(data, oldTitle, settingKey, newTitle);
    });
}

void SongBook::copySettings(const QString& title, const QString& fromPlaylist,
                            const QString& toPlaylist) {
    locked(
        [&](LibraryData& data) { settings::copySettings(data, title, fromPlaylist, toPlaylist); });
}

void SongBook::deletePlaylistSettings(const QString& title, const QString& playlist) {
    locked([&](LibraryData& data) { settings::deletePlaylistSettings(data, title, playlist); });
}

void SongBook::deleteAllSettings(const QString& title) {
    locked([&](LibraryData& data) { settings::deleteAllSettings(data, title); });
}

std::optional<int> SongBook::chordDiagram(const QString& type, const QString& chord,
                                          const QString& title) const {
    return locked(
        [&](const LibraryData& data) { return settings::chordDiagram(data, type, chord, title); });
}

void SongBook::setChordDiagram(const QString& type, int value, const QString& chord,
                               const QString& title) {
    locked([&](LibraryData& data) { settings::setChordDiagram(data, type, value, chord, title); });
}

void SongBook::removeChordDiagrams(const QString& type, const QString& title) {
    locked([&](LibraryData& data) { settings::removeChordDiagrams(data, type, title); });
}

void SongBook::removeAllChordDiagrams(const QString& title) {
    locked([&](LibraryData& data) { settings::removeAllChordDiagrams(data, title); });
}

void SongBook::renameChordDiagrams(const QString& type, const QString& oldTitle,
                                   const QString& newTitle) {
    locked(
        [&](LibraryData& data) { settings::renameChordDiagrams(data, type, oldTitle, newTitle); });
}

void SongBook::renameAllChordDiagrams(const QString& oldTitle, const QString& newTitle) {
    locked([&](LibraryData& data) { settings::renameAllChordDiagrams(data, oldTitle, newTitle); });
}

void SongBook::savePersistenceDataInBackground() {
    m_saves->requestSave();
}

foundation::Status SongBook::reportSave(foundation::Status status) {
    if (!status) {
        foundation::log("The library could not be saved: %@", status.error().detail);
        notifications().post(QString::fromLatin1(kLibrarySaveFailedNotification), this,
                             {{QString::fromLatin1(kSaveErrorKey), status.error().key},
                              {QString::fromLatin1(kSaveErrorDetailKey), status.error().detail}});
    }
    return status;
}

bool SongBook::lastSaveFailed() const {
    return m_saveFailed;
}

foundation::Status SongBook::savePersistenceData() {
    return saveAndReport(&SongBook::saveUnderLock);
}

foundation::Status SongBook::saveAndReport(foundation::Status (SongBook::*save)(bool& merged)) {
    bool merged = false;
    foundation::Status status = (this->*save)(merged);
    if (merged) {
        notifications().post(QString::fromLatin1(kLibraryReloadedNotification), this);
    }
    return reportSave(std::move(status));
}

foundation::Status SongBook::lockForSave() {
    if (!m_loadStatus) {
        // A library that was never loaded must not be written over the real one.
        return m_loadStatus;
    }
    if (const foundation::Status writable = checkWritable(); !writable) {
        return writable;
    }
    if (foundation::Status locked = lockForFiles(); !locked) {
        m_saveFailed = true;
        return locked;
    }
    if (const QString reason = m_lock->readOnlyReason(); !reason.isEmpty()) {
        unlockForFiles();
        return foundation::makeError(
            QStringLiteral("LIBRARY_READ_ONLY"),
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_documentsFolder), reason));
    }
    return {};
}

foundation::Status SongBook::saveUnderLock(bool& merged) {
    std::lock_guard write(m_writeMutex);
    if (foundation::Status locked = lockForSave(); !locked) {
        return locked;
    }
    // A commit cut short (here, after its commit point) is finished first: the merge
    // must compare with the files as they are.
    if (const foundation::Result<bool> recovered =
            commit::recoverCommit(journalPath(), {libraryFilePath(), m_defaults.filePath()});
        !recovered) {
        unlockForFiles();
        m_saveFailed = true;
        return recovered.error();
    }
    merged = mergeChangesOnDisk();
    std::optional<LibraryData> data;
    quint64 revision = 0;
    {
        std::lock_guard lock(m_mutex);
        data = m_data;
        revision = m_revision;
    }
    foundation::Status status = storeDefaults(*data);
    std::optional<foundation::Result<QByteArray>> bytes;
    if (status && !m_fileWriteBlocked) {
        bytes = library_file::encode(data->songs, data->userSongTitles);
        if (!*bytes) {
            status = bytes->error();
        }
    }
    bool landed = false;
    if (status) {
        QDir().mkpath(m_documentsFolder);
        const QString songsPath = libraryFilePath();
        foundation::Status committed;
        status = m_defaults.synchronizeWith([&](const std::optional<QByteArray>& settings) {
            QList<commit::FileWrite> files;
            if (bytes) {
                files.append({songsPath, **bytes});
            }
            if (settings) {
                QDir().mkpath(QFileInfo(m_defaults.filePath()).absolutePath());
                files.append({m_defaults.filePath(), *settings});
            }
            if (files.isEmpty()) {
                landed = true;
                return foundation::Status();
            }
            const commit::Commit commit = commit::commitFiles(journalPath(), files);
            landed = commit.landed;
            committed = commit.status;
            return commit.status;
        });
        // The settings would take the blame for a failed commit of both files: the
        // commit's own error says which file could not be written.
        if (!committed) {
            status = committed;
        }
        status = storedUnlessUnlanded(status, landed);
        if (landed && bytes) {
            m_stamp = libraryFileStamp();
        }
    }
    unlockForFiles();
    noteSaveOutcome(status);
    // The snapshot shares its buffers with the library's own containers; letting go of
    // them under the mutex orders that before the library's next change in place.
    std::lock_guard lock(m_mutex);
    if (status) {
        m_savedRevision = revision;
    }
    // Files that landed hold these lists even when a later step failed: the next save
    // must not take them in again as another program's changes.
    if (landed) {
        if (bytes) {
            m_syncedTitles = data->userSongTitles;
        }
        m_syncedStored = disk_merge::storedOf(*data);
    }
    bytes.reset();
    data.reset();
    return status;
}

foundation::Status SongBook::storedUnlessUnlanded(const foundation::Status& status, bool landed) {
    m_unconfirmedSave.clear();
    if (status || !landed) {
        return status;
    }
    m_unconfirmedSave = status.error().detail;
    foundation::log("The library was saved, but the disk did not confirm it: %@",
                    m_unconfirmedSave);
    return {};
}

QString SongBook::unconfirmedSave() const {
    std::lock_guard write(m_writeMutex);
    return m_unconfirmedSave;
}

void SongBook::noteSaveOutcome(const foundation::Status& status) {
    if (!status) {
        m_saveFailed = true;
    } else if (m_saveFailed.exchange(false)) {
        foundation::log("The library was saved again");
        notifications().post(QString::fromLatin1(kLibrarySavedAgainNotification), this);
    }
}

foundation::Status SongBook::savePersistenceDataUserDefaults() {
    if (m_saveFailed) {
        // Songs the failed save left unwritten: the settings alone would name songs the
        // file lacks, and the next load would drop them from their playlists.
        return savePersistenceData();
    }
    return saveAndReport(&SongBook::saveSettingsUnderLock);
}

foundation::Status SongBook::saveSettingsUnderLock(bool& merged) {
    std::lock_guard write(m_writeMutex);
    if (foundation::Status locked = lockForSave(); !locked) {
        return locked;
    }
    merged = mergeChangesOnDisk();
    std::optional<LibraryData> data;
    {
        std::lock_guard lock(m_mutex);
        data = m_data;
    }
    foundation::Status status = storeDefaults(*data);
    bool landed = false;
    if (status) {
        status = m_defaults.synchronizeWith([&](const std::optional<QByteArray>& settings) {
            if (!settings) {
                landed = true;
                return foundation::Status();
            }
            QDir().mkpath(QFileInfo(m_defaults.filePath()).absolutePath());
            const commit::Commit commit =
                commit::commitFiles(journalPath(), {{m_defaults.filePath(), *settings}});
            landed = commit.landed;
            return commit.status;
        });
        status = storedUnlessUnlanded(status, landed);
    }
    unlockForFiles();
    noteSaveOutcome(status);
    std::lock_guard lock(m_mutex);
    // A settings file that landed holds these lists even when a later step failed.
    if (landed) {
        m_syncedStored = disk_merge::storedOf(*data);
    }
    data.reset();
    return status;
}

foundation::Status SongBook::checkWritable() const {
    if (m_options.charts == library_file::Charts::Skipped) {
        return foundation::makeError(QStringLiteral("error.library.unwritable"),
                                     QStringLiteral("the library was read without its charts"));
    }
    return {};
}

foundation::Status SongBook::storeDefaults(const LibraryData& data) {
    for (const auto& [key, value] : store::defaultsEntries(data)) {
        if (value) {
            if (const foundation::Status status = m_defaults.setObject(key, *value); !status) {
                return foundation::makeError(
                    QStringLiteral("error.defaults.unwritable"),
                    QStringLiteral("%1: %2").arg(key, status.error().detail));
            }
        } else {
            m_defaults.removeObject(key);
        }
    }
    // The per-song player settings are written under their new key above: the keys they
    // were moved from go in the same write.
    for (const QString& key : store::replacedKeys()) {
        m_defaults.removeObject(key);
    }
    return {};
}

bool SongBook::reloadIfChangedOnDisk() {
    std::optional<foundation::Error> failed;
    {
        std::lock_guard write(m_writeMutex);
        if (libraryFileStamp() == m_stamp) {
            return false;
        }
        {
            std::lock_guard lock(m_mutex);
            if (m_revision != m_savedRevision) {
                return false;  // the next save takes the other program's songs in
            }
        }
        failed = reloadKeepingWhatWasShown();
    }
    if (failed) {
        notifications().post(QString::fromLatin1(kLibraryReloadFailedNotification), this,
                             {{QString::fromLatin1(kSaveErrorKey), failed->key},
                              {QString::fromLatin1(kSaveErrorDetailKey), failed->detail}});
        return false;
    }
    notifications().post(QString::fromLatin1(kLibraryReloadedNotification), this);
    return true;
}

std::optional<foundation::Error> SongBook::reloadKeepingWhatWasShown() {
    if (!m_loadStatus) {
        // Never loaded whole: nothing is shown that a failed read could take away.
        loadFromDisk(true);
        return std::nullopt;
    }
    // What a failed reload puts back: the library as it was, and what it was synced with.
    std::optional<LibraryData> data;
    {
        std::lock_guard lock(m_mutex);
        data = m_data;
    }
    const QStringList syncedTitles = m_syncedTitles;
    const disk_merge::Stored syncedStored = m_syncedStored;
    const DiskStamp stamp = m_stamp;
    const bool writeBlocked = m_fileWriteBlocked;
    const QString setAsideBefore = m_setAside;
    loadFromDisk(true);
    std::optional<foundation::Error> failed;
    if (!m_loadStatus) {
        failed = m_loadStatus.error();
    } else if (m_setAside != setAsideBefore) {
        failed = foundation::makeError(QStringLiteral("LIBRARY_SET_ASIDE"), m_setAside);
    } else {
        return std::nullopt;
    }
    foundation::log("The library was not read again (%@); the songs read before stay",
                    failed->detail);
    m_loadStatus = {};
    m_fileWriteBlocked = writeBlocked;
    m_syncedTitles = syncedTitles;
    m_syncedStored = syncedStored;
    {
        std::lock_guard lock(m_mutex);
        m_data = std::move(*data);
        if (failed->key == QLatin1String("LIBRARY_SET_ASIDE")) {
            // The damaged file is gone: what is here is the library now, and the next
            // save writes it where the file was.
            m_stamp = libraryFileStamp();
            ++m_revision;
        } else {
            // Read again at the next reload or save, in case the error passes.
            m_stamp = stamp;
        }
    }
    data.reset();
    if (failed->key == QLatin1String("LIBRARY_SET_ASIDE")) {
        m_saves->requestSave();
    }
    return failed;
}

bool SongBook::mergeChangesOnDisk() {
    // A commit another program (or a save of ours) left cut short is completed first,
    // so what is read is a whole commit.
    if (const foundation::Result<bool> recovered =
            commit::recoverCommit(journalPath(), {libraryFilePath(), m_defaults.filePath()});
        !recovered) {
        foundation::log("A cut-short library commit could not be completed: %@",
                        recovered.error().detail);
    }
    bool changed = false;
    const DiskStamp stamp = libraryFileStamp();
    if (stamp != m_stamp) {
        const foundation::Result<QList<library_file::Record>> records =
            store::readLibraryFile(libraryFilePath());
        // A file that cannot be read is written over by what is here.
        if (records) {
            changed = takeInSongs(*records);
            m_stamp = stamp;
        }
    }
    m_defaults.reloadIfChanged();
    if (changed) {
        foundation::log("Songs another program added or deleted were taken in");
    }
    // Its trash, playlist, recent-list and settings changes, as its settings file now
    // holds them. What was read becomes the base of the next merge, so a save that then
    // fails does not take the same changes in twice.
    const disk_merge::Stored disk = disk_merge::storedIn(storedLibraryDefaults());
    bool storedChanged = false;
    {
        std::lock_guard lock(m_mutex);
        storedChanged = disk_merge::takeInChanges(m_data, m_syncedStored, disk);
        m_syncedStored = disk;
    }
    if (storedChanged) {
        foundation::log("Trash, playlist and settings changes of another program were taken in");
    }
    return changed || storedChanged;
}

bool SongBook::takeInSongs(const QList<library_file::Record>& records) {
    QHash<QString, model::Song> onDisk;
    for (const library_file::Record& record : records) {
        if (!record.isDictionary) {
            continue;
        }
        model::Song song = record.song();
        if (!song.title.isEmpty() && !loader::hasOverlongField(song)) {
            onDisk.insert(song.title, std::move(song));
        }
    }
    bool changed = false;
    std::lock_guard lock(m_mutex);
    const QSet<QString> synced(m_syncedTitles.cbegin(), m_syncedTitles.cend());
    for (auto it = onDisk.cbegin(); it != onDisk.cend(); ++it) {
        if (!synced.contains(it.key()) && !m_data.hasSong(it.key())) {
            songs::addSongToLibrary(m_data, *it);
            changed = true;
        }
    }
    for (const QString& title : std::as_const(m_syncedTitles)) {
        if (!onDisk.contains(title) && m_data.hasSong(title)) {
            songs::deleteSong(m_data, title);
            changed = true;
        }
    }
    if (changed) {
        index::sortEverything(m_data);
    }
    // The titles the file holds now: the next merge compares with them.
    m_syncedTitles = QStringList(onDisk.keyBegin(), onDisk.keyEnd());
    return changed;
}

bool SongBook::isSavingPersistence() const {
    return m_saves->isSaving();
}

void SongBook::finishSaves() {
    m_saves->finish();
}

}  // namespace library
