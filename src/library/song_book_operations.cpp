// The operations of SongBook: each takes the library's mutex and runs one function
// of the library's modules on the data.
#include "library/per_song_settings.h"
#include "library/song_book.h"
#include "library/song_index.h"
#include "library/song_operations.h"

namespace library {
// The list comes back by value, so the caller can keep it after the mutex is released. Qt shares
// the data until one side changes it, so a later rebuild of the indexes leaves the caller's list
// as it was.
QStringList SongBook::songNameIndexes() const {
    return locked([](const LibraryData& data) { return data.indexes.songNameIndexes; });
}

// Reads composersArray, the flat list of names. It is not indexes.composers, the hash from a
// composer to song titles that songsByComposer and songTitlesByComposer look in.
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
    return locked([&](LibraryData& data) { return index::addSongStyle(data, style); });
}

// Gives whole songs, with an optional around the list. songTitlesWithInitialLetter reads the same
// index but gives the titles as stored there.
std::optional<QList<model::Song>> SongBook::songsWithInitialLetter(const QString& letter) const {
    return locked([&](const LibraryData& data) {
        return index::songsUnder(data, data.indexes.nameIndexes, letter);
    });
}

std::optional<model::Song> SongBook::songWithInitialLetter(const QString& letter,
                                                           qsizetype row) const {
    return locked(
        [&](const LibraryData& data) { return index::songWithInitialLetter(data, letter, row); });
}

// The predicate is handed on inside the locked call, so its work is done with the mutex held: a
// slow one keeps other threads waiting for the library.
QStringList SongBook::titlesInTitleOrderWhere(
    const std::function<bool(const model::Song&)>& keep) const {
    return locked(
        [&](const LibraryData& data) { return index::titlesInTitleOrderWhere(data, keep); });
}

std::optional<QList<model::Song>> SongBook::songsByComposer(const QString& composer) const {
    return locked([&](const LibraryData& data) {
        return index::songsUnder(data, data.indexes.composers, composer);
    });
}

// The style goes through styleKey before the lookup because the styles index is looked up by that
// key, not by the text as given. A composer or a letter is looked up unchanged.
std::optional<QList<model::Song>> SongBook::songsWithStyle(const QString& style) const {
    return locked([&](const LibraryData& data) {
        return index::songsUnder(data, data.indexes.styles, index::styleKey(style));
    });
}

// A letter missing from the index gives nullopt, while a letter whose list is empty gives an empty
// list. Looking up with value() would make the two cases the same.
std::optional<QStringList> SongBook::composersWithInitialLetter(const QString& letter) const {
    return locked([&](const LibraryData& data) -> std::optional<QStringList> {
        const auto found = data.indexes.composersIndexes.constFind(letter);
        if (found == data.indexes.composersIndexes.cend()) {
            return std::nullopt;
        }
        return *found;
    });
}

// An unknown letter gives an empty list, and value() adds no entry to the hash. A caller that must
// tell unknown from empty can't do so here.
QStringList SongBook::songTitlesWithInitialLetter(const QString& letter) const {
    return locked([&](const LibraryData& data) { return data.indexes.nameIndexes.value(letter); });
}

// Counts in place, without handing out the list. An unknown letter counts as 0, the same as a
// letter with an empty list.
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

// Copies out one whole index: order 0 is by initial letter, 1 by composer, 2 by style key. Another
// number, such as 3 or -1, gives nullopt, which differs from an empty hash for a library without
// songs.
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

// Goes through lockedData with Change::OwnRecord rather than through locked, which the user's
// changes use. A new operation that merely derives data from stored songs belongs on this path
// too.
void SongBook::setupSongsSort() {
    // The indexes are made from what is stored: no change of the user\'s.
    lockedData(
        *this, [](LibraryData& data) { index::setupSongsSort(data); }, Change::OwnRecord);
}

void SongBook::refreshComposersAndStyles() {
    // The indexes are made from what is stored: no change of the user\'s.
    lockedData(
        *this, [](LibraryData& data) { index::refreshComposersAndStyles(data); },
        Change::OwnRecord);
}

void SongBook::sortEverything() {
    // The indexes are made from what is stored: no change of the user\'s.
    lockedData(
        *this, [](LibraryData& data) { index::sortEverything(data); }, Change::OwnRecord);
}

// Six strings of one type in a row: two of them swapped still compile, so keep this order the same
// here, in the callers and in songs::addUserSong.
bool SongBook::addUserSong(const QString& title, const QString& composer, const QString& style,
                           const QString& timeSignature, const QString& keySignature,
                           const QString& chordProgression) {
    return locked([&](LibraryData& data) {
        return songs::addUserSong(data, title, composer, style, timeSignature, keySignature,
                                  chordProgression);
    });
}

bool SongBook::addSongToLibrary(const model::Song& song) {
    return locked([&](LibraryData& data) { return songs::addCheckedSong(data, song); });
}

bool SongBook::updateSong(const model::Song& song) {
    return locked([&](LibraryData& data) { return songs::updateSong(data, song); });
}

SongEditResult SongBook::saveEdit(const SongEdit& edit) {
    return locked([&](LibraryData& data) { return songs::saveEdit(data, edit); });
}

// Runs several operations as one change: the mutex is held throughout, and one announcement at
// most follows at the end. The steps call operations that take the mutex again, so it must be one
// that the same thread can lock repeatedly. True means that the steps were run, not that they
// changed something.
bool SongBook::changeAtOnce(const std::function<void()>& steps) {
    // Can be read before the mutex is taken: the value equals this thread's id just when this
    // thread set it further up its own call stack. Another thread's id, or the empty id, compares
    // unequal, and the call then waits at the lock like any other.
    const bool nested = m_changingThread.load() == std::this_thread::get_id();
    // A nested call was already allowed by the outer one. Asking again could refuse the inner
    // steps when the outer ones are half done.
    if (!nested && !mayChange()) {
        return false;
    }
    // Declared outside the block because the Depth destructor fills it in as the block ends, and
    // it is read after that.
    bool changed = false;
    {
        std::lock_guard lock(m_guarded.mutex);
        // A destructor clears the thread id, so it is cleared even when a step throws. The order
        // of declaration matters: Depth is destroyed first, then this, then the lock, so both
        // still work under the mutex.
        struct Changing {
            SongBook& book;
            bool nested;
            ~Changing() {
                // The id belongs to the outermost call. If an inner call cleared it, the remaining
                // outer steps would no longer count as nested.
                if (!nested) {
                    book.m_changingThread = std::thread::id();
                }
            }
        } changing{*this, nested};
        if (!nested) {
            m_changingThread = std::this_thread::get_id();
        }
        struct Depth {
            SongBook& book;
            bool& changed;
            ~Depth() {
                // Two nested calls take the depth from 1 to 2, back to 1 and then to 0. At 1 the
                // inner call leaves its `changed` false and the flag in place; at 0 the outer call
                // collects the flag for all the steps and resets it for the next run.
                if (--book.m_changeDepth == 0) {
                    changed = std::exchange(book.m_changedAtOnce, false);
                }
            }
        } depth{*this, changed};
        ++m_changeDepth;
        steps();
    }
    // The mutex is already released by this call, so whoever hears the announcement can use the
    // library from another thread without waiting for this one. If a step throws, this point is
    // not reached.
    if (changed) {
        announceChange();
    }
    return true;
}

void SongBook::renameSongInPlaylists(const QString& oldTitle, const QString& newTitle) {
    locked([&](LibraryData& data) { songs::renameSongInPlaylists(data, oldTitle, newTitle); });
}

// The time is taken before the lock and passed in as a plain number, as the imports in
// SongExchange do.
bool SongBook::renameTrashedSong(const QString& title) {
    const qint64 seconds = secondsSinceReference();
    return locked(
        [&](LibraryData& data) { return songs::renameTrashedSong(data, title, seconds); });
}

void SongBook::deleteSong(const QString& title) {
    locked([&](LibraryData& data) { songs::deleteSong(data, title); });
}

// Returns the number of exercises added in memory, or 0 when no change is allowed. The save comes
// after the lock is released, and its failure does not alter the number.
int SongBook::restoreExercises() {
    if (!mayChange()) {
        return 0;
    }
    const QVariantList records = exerciseRecords();
    const int added =
        locked([&](LibraryData& data) { return songs::restoreExercises(data, records); });
    (void)savePersistenceData();  // a failure is posted
    return added;
}

// Two steps in a fixed order: the data is emptied in memory first, and then saveErased runs with
// the mutex released. The check comes before both, so a refused call touches neither the data nor
// the files.
void SongBook::eraseAllContent() {
    if (!mayChange()) {
        return;
    }
    locked([](LibraryData& data) { songs::eraseAll(data); });
    m_files->saveErased();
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

// Closes a batch: one call after the last song, as the page import makes after its last link,
// costs one rebuild instead of one per song.
void SongBook::finaliseSongsToUntrash() {
    // The indexes made again after the songs taken out: no change of its own.
    lockedData(
        *this, [](LibraryData& data) { songs::finaliseSongsToUntrash(data); }, Change::OwnRecord);
}

// An error can mean two things: the change was refused and nothing was done, or the trash was
// emptied in memory and the save failed. This method does not put the songs back in the second
// case.
foundation::Status SongBook::emptyTrash(const Progress& progress) {
    if (foundation::Status refused = changeRefusal(); !refused) {
        return refused;
    }
    locked([&](LibraryData& data) { songs::emptyTrash(data, progress); });
    return savePersistenceData();
}

foundation::Status SongBook::checkSanityOfPlaylists() {
    if (foundation::Status refused = changeRefusal(); !refused) {
        return refused;
    }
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

// Positions count in the playlist as it is when the lock is taken. A caller that works them out
// from playlist() should do both inside changeAtOnce, or another thread's change may shift the
// entries in between.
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
        return songs::addSongToPlaylistWithSettings(data, name, title, settingsFrom, create);
    });
}

bool SongBook::removePlaylistEntryWithSettings(const QString& name, qsizetype index, bool trash) {
    return locked([&](LibraryData& data) {
        return songs::removePlaylistEntryWithSettings(data, name, index, trash);
    });
}

void SongBook::removeSongFromPlaylistWithSettings(const QString& name, const QString& title) {
    locked(
        [&](LibraryData& data) { songs::removeSongFromPlaylistWithSettings(data, name, title); });
}

bool SongBook::reorderPlaylist(const QString& name, const QStringList& order) {
    return locked([&](LibraryData& data) { return songs::reorderPlaylist(data, name, order); });
}

bool SongBook::movePlaylist(qsizetype from, qsizetype to) {
    return locked([&](LibraryData& data) { return songs::movePlaylist(data, from, to); });
}

// Whatever progress does runs inside the locked call, so other threads wait for it too. The same
// holds for untrashAll and emptyTrash.
bool SongBook::trashPlaylistAndSongs(const QString& name, const CountProgress& progress) {
    return locked(
        [&](LibraryData& data) { return songs::trashPlaylistAndSongs(data, name, progress); });
}

void SongBook::untrashAll(const CountProgress& progress) {
    locked([&](LibraryData& data) { songs::untrashAll(data, progress); });
}

// Not const, although it is mostly a read, because of the cleaning at its end. The first look goes
// through the const form of locked, so a usual call takes the mutex once and has no means to
// write.
std::optional<int> SongBook::transposition(const QString& title, const QString& playlist) {
    // A read changes nothing and announces nothing; only a stored key outside the key
    // tables is cleaned away, as a change of its own.
    const std::optional<qint64> stored = std::as_const(*this).locked([&](const LibraryData& data) {
        return settings::storedTransposition(data, title, playlist);
    });
    // The range is checked on the 64-bit value before the cast. Cast first, a stored 4294967297
    // would turn into 1 and pass as a valid key.
    if (stored && *stored >= 0 && *stored <= settings::kHighestKey) {
        return static_cast<int>(*stored);
    }
    if (!stored) {
        return std::nullopt;
    }
    // The cleaning is the program's own: a library that can only be read keeps the key.
    return lockedData(
        *this, [&](LibraryData& data) { return settings::transposition(data, title, playlist); },
        Change::OwnRecord);
}

void SongBook::setTransposition(const QString& title, const QString& playlist, int key,
                                int originalKey) {
    locked([&](LibraryData& data) {
        settings::setTransposition(data, title, playlist, key, originalKey);
    });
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

// The setting key stands between the two titles, unlike in playerSetting and setPlayerSetting,
// where it comes first. All three are strings, so a wrong order compiles.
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

std::optional<int> SongBook::chordDiagram(const QString& type, const QString& chord,
                                          const QString& title) const {
    return locked(
        [&](const LibraryData& data) { return settings::chordDiagram(data, type, chord, title); });
}

// The value comes before the chord here, while chordDiagram goes from type straight to chord and
// title.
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

void SongBook::renameAllChordDiagrams(const QString& oldTitle, const QString& newTitle) {
    locked([&](LibraryData& data) { settings::renameAllChordDiagrams(data, oldTitle, newTitle); });
}

}  // namespace library
