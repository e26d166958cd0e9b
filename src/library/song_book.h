#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

#include "foundation/result.h"
#include "library/input_limits.h"
#include "library/library_data.h"
#include "library/library_files.h"
#include "library/library_notifications.h"
#include "library/song_edit.h"
#include "library/song_exchange.h"
#include "library/song_link_page.h"
#include "model/song.h"

namespace foundation {
class Defaults;
class NotificationCenter;
}  // namespace foundation

namespace library {

namespace detail {
// Lists handed out are copied off the library's own before the mutex is released, so
// no other thread ever shares a buffer that the library then changes in place.
template <typename T>
void unshare(T&) {}
inline void unshare(QStringList& list) {
    list.detach();
}
inline void unshare(QHash<QString, QStringList>& map) {
    map.detach();
    for (QStringList& list : map) {
        list.detach();
    }
}
template <typename T>
void unshare(std::optional<T>& value) {
    if (value) {
        unshare(*value);
    }
}
}  // namespace detail

// The library: every song, the main list, the trash, the recent lists, the playlists,
// the per-song settings and the indexes the song lists show. Songs are read and
// changed only through it.
//
// It is a face over parts: the operations on the data (free functions of
// song_operations, playlist_operations, per_song_settings, song_index), the files
// (LibraryFiles: load, saves, merge, reload) and the exchange with the outside
// (SongExchange). Every operation takes the library's one mutex, so screens, imports,
// background trash operations and saves never see each other's half-done changes.
// Reads hand out copies. A save takes a snapshot under the mutex and writes it
// outside, so editing goes on while the file is written.
class SongBook {
public:
    using Progress = LibraryOptions::Progress;
    using Clock = LibraryOptions::Clock;
    using Options = LibraryOptions;

    // The program's library on the standard folders and defaults store, created and
    // loaded by the first call (a first run is seeded with the exercises). Later and
    // concurrent calls wait for that load and get the same object.
    static SongBook& sharedSongs();
    // The progress handler of the shared library's load; set before its first call.
    static void setStartupProgressHandler(Progress handler);
    // Makes the shared library keep its lock for its whole life (the command line);
    // set before its first call.
    static void setSharedLockHeldForLife(bool held);
    // Whether the shared library has been made (by an earlier sharedSongs call).
    static bool sharedSongsMade();
    // The options the shared library is made with.
    static Options sharedOptions();

    // A library on its own folder and store (tests, tools), loaded at once.
    SongBook(foundation::Defaults& defaults, QString documentsFolder, Options options);
    SongBook(foundation::Defaults& defaults, QString documentsFolder);
    ~SongBook();  // finishes the saves
    SongBook(const SongBook&) = delete;
    SongBook& operator=(const SongBook&) = delete;

    // Copies "Exercises" to the library file of `documentsFolder` when there is none.
    static bool seedExercisesIfMissing(const QString& documentsFolder);
    // The exercise records compiled into the program.
    static QVariantList exerciseRecords();

    // The library's files (LibraryFiles): the load's outcome, the lock, the reload.
    LibraryFiles& files() { return *m_files; }
    // Whether a change made now would be stored (LibraryFiles::refuseChangeIfReadOnly):
    // a screen may ask before it shows a change it prepares (a sheet, a confirmation),
    // and on false makes no change and shows what is stored; the refusal's alert is the
    // window's. Every changing operation below asks the same itself and, refused,
    // changes nothing and returns its "nothing changed" (false, 0, none, a failed
    // SongEditResult, the refusal as a Status), the refusal announced once.
    bool canStoreChange() { return m_files->refuseChangeIfReadOnly().ok(); }
    const LibraryFiles& files() const { return *m_files; }

    // Songs and lists.
    std::optional<model::Song> song(const QString& title) const;
    bool containsSong(const QString& title) const;
    QStringList userSongTitles() const;
    QStringList mainLibrary() const;
    QStringList trashedSongs() const;
    bool isTrashed(const QString& title) const;
    QStringList recentList(RecentList which) const;
    // Puts a title first (not a trashed song for the last-viewed list).
    void addToRecentList(RecentList which, const QString& title);
    // Replaces a recent list (the playlists screen clears one so).
    void setRecentList(RecentList which, const QStringList& titles);
    // A snapshot of everything, for whole-library readers (exports, checks).
    LibraryData snapshot() const;

    // Indexes.
    QStringList songNameIndexes() const;
    QStringList composers() const;
    QStringList composersIndexes() const;
    QStringList songStyles() const;
    // A style typed for a song joins the style list at once (sorted as the list is);
    // false when the list holds it already or it is empty.
    bool addSongStyle(const QString& style);
    std::optional<QList<model::Song>> songsWithInitialLetter(const QString& letter) const;
    // The song at `row` of songsWithInitialLetter(letter), without copying the others
    // (a list row is drawn so); none outside the list.
    std::optional<model::Song> songWithInitialLetter(const QString& letter, qsizetype row) const;
    // The titles of the title list (the letters' sections in order) whose song `keep`
    // takes, each song read in place (a search runs over every song at each keystroke).
    // `keep` runs under the library's lock: it must not call the library.
    QStringList titlesInTitleOrderWhere(const std::function<bool(const model::Song&)>& keep) const;
    std::optional<QList<model::Song>> songsByComposer(const QString& composer) const;
    std::optional<QList<model::Song>> songsWithStyle(const QString& style) const;
    std::optional<QStringList> composersWithInitialLetter(const QString& letter) const;
    QStringList songTitlesWithInitialLetter(const QString& letter) const;
    // The size of songTitlesWithInitialLetter(letter), without copying the titles (a
    // list counts its rows so each time it reads the library).
    qsizetype songTitleCountWithInitialLetter(const QString& letter) const;
    QStringList songTitlesByComposer(const QString& composer) const;
    QStringList songTitlesWithStyle(const QString& style) const;
    // 0 the title letters, 1 the composers, 2 the styles: key -> titles.
    std::optional<QHash<QString, QStringList>> songTitlesSortedBy(int order) const;
    void setupSongsSort();
    void refreshComposersAndStyles();
    void sortEverything();

    // Songs. A song, playlist name, style or player setting whose text is not field
    // text (model/field_text.h: no control character, nothing the XML files cannot
    // hold) is refused by every operation below: false, and nothing changes.
    bool addUserSong(const QString& title, const QString& composer, const QString& style,
                     const QString& timeSignature, const QString& keySignature,
                     const QString& chordProgression);
    // Adds a song under a free title without sorting; sortEverything() afterwards.
    bool addSongToLibrary(const model::Song& song);
    // Replaces the song stored under the same title.
    bool updateSong(const model::Song& song);
    // The editor's Save as one change (see SongEdit); the caller saves afterwards.
    SongEditResult saveEdit(const SongEdit& edit);
    // Runs `steps`, this library's own operations, as one change: the library's lock is
    // held the whole time, so no save and no other thread sees it half changed, and the
    // change is announced once, at the end. `steps` may read and change the library but
    // must not save, reload or import (they wait for the saves' lock). False, with
    // `steps` not run, when the library can only be read (the refusal announced once).
    bool changeAtOnce(const std::function<void()>& steps);
    void renameSongInPlaylists(const QString& oldTitle, const QString& newTitle);
    bool renameTrashedSong(const QString& title);
    void deleteSong(const QString& title);
    int restoreExercises();  // saves
    // Empties every song, the main, trash, last-viewed and last-edited lists, the
    // playlists, the transpositions and the per-song player and diagram settings (their
    // two keys leave the store), then saves and reloads. The last-imported list is not
    // emptied, but the reload drops its titles, as it drops every title without a song.
    void eraseAllContent();
    std::optional<QString> increaseNumberAtEndOfTitle(const QString& title) const;

    // Trash.
    bool trashSong(const QString& title, bool rebuild = true);
    bool untrashSong(const QString& title);
    void addSongToUntrash(const QString& title);
    void finaliseSongsToUntrash();
    // Deletes the trashed songs for good, then saves. `progress` is called under the
    // library's mutex: it must post, not call back into the library.
    foundation::Status emptyTrash(const Progress& progress = {});
    foundation::Status checkSanityOfPlaylists();  // saves

    // Playlists.
    QStringList playlistNames() const;
    std::optional<QStringList> playlist(const QString& name) const;
    bool createPlaylist(const QString& name);
    bool renamePlaylist(const QString& oldName, const QString& newName);
    bool deletePlaylist(const QString& name);
    bool addSongToPlaylist(const QString& name, const QString& title);
    bool removeSongFromPlaylist(const QString& name, const QString& title);
    // One entry of a playlist by its position (the playlist screen's rows); false for
    // an unknown playlist or a position outside it. Settings are left alone.
    bool movePlaylistEntry(const QString& name, qsizetype from, qsizetype to);
    bool removePlaylistEntry(const QString& name, qsizetype index);
    // The lists' and the song screen's playlist actions, each one change (a save or a
    // list never sees the entry without its settings, or the reverse):
    // a song into a playlist, with the settings it has in `settingsFrom` (empty: the
    // library's); `create` makes the playlist first and refuses a name that exists.
    // False when nothing changed.
    bool addSongToPlaylistWithSettings(const QString& name, const QString& title,
                                       const QString& settingsFrom, bool create = false);
    // The entry at `index` out, with the song's settings in the playlist; `trash`
    // sends the song to the trash as well. False for an unknown playlist or index.
    bool removePlaylistEntryWithSettings(const QString& name, qsizetype index, bool trash = false);
    // Every entry of a song out of a playlist, with its settings there.
    void removeSongFromPlaylistWithSettings(const QString& name, const QString& title);
    // The playlist's titles in a new order (the same titles, each as often).
    bool reorderPlaylist(const QString& name, const QStringList& order);
    // A playlist moves in the name list, with its titles.
    bool movePlaylist(qsizetype from, qsizetype to);

    // Bulk changes, each under one hold of the library's lock, so a save or an import
    // never sees them half done and they never run over a list that changes meanwhile.
    // `progress` gets the number done and the total after each song; it is called
    // under the lock: it must post, not call back into the library.
    using CountProgress = std::function<void(qsizetype done, qsizetype total)>;
    // Every title the playlist holds now goes to the trash (one re-sort at the end),
    // then the playlist and its settings go. False for an unknown playlist.
    bool trashPlaylistAndSongs(const QString& name, const CountProgress& progress = {});
    // Every trashed song back into the main list (one re-sort at the end).
    void untrashAll(const CountProgress& progress = {});

    // Per-song settings; an empty playlist name is the main library.
    std::optional<int> transposition(const QString& title, const QString& playlist);
    void setTransposition(const QString& title, const QString& playlist, int key, int originalKey);
    std::optional<QString> playerSetting(const QString& settingKey, const QString& title,
                                         const QString& playlist) const;
    void setPlayerSetting(const QString& settingKey, const std::optional<QString>& value,
                          const QString& title, const QString& playlist);
    void renamePlayerSettings(const QString& oldTitle, const QString& settingKey,
                              const QString& newTitle);
    void copySettings(const QString& title, const QString& fromPlaylist, const QString& toPlaylist);
    std::optional<int> chordDiagram(const QString& type, const QString& chord,
                                    const QString& title) const;
    void setChordDiagram(const QString& type, int value, const QString& chord,
                         const QString& title);
    void removeChordDiagrams(const QString& type, const QString& title);
    void removeAllChordDiagrams(const QString& title);
    void renameAllChordDiagrams(const QString& oldTitle, const QString& newTitle);

    // The exchange with the outside: song links, song files, pages and forum code.
    SongExchange& exchange() { return *m_exchange; }
    const SongExchange& exchange() const { return *m_exchange; }

    // Saves, the files' part (LibraryFiles) reached as the library's actions.
    // Asks for a save without waiting; requests during a save give one follow-up.
    // A failure is posted as kLibrarySaveFailedNotification.
    void savePersistenceDataInBackground();
    // Saves on the calling thread, under the library's lock: the songs and the
    // library's part of the settings as one commit. A failure leaves both files as
    // they were, is returned, and is posted as kLibrarySaveFailedNotification.
    // Songs another program added or deleted since the last load or save are taken
    // in first, so its changes are kept. A step after the commit point that fails (a
    // folder's sync, the journal's removal) does not undo the change: the save succeeds,
    // and files().unconfirmedSave() tells why it may not be on the disk yet.
    foundation::Status savePersistenceData();
    // Writes the defaults part (the application going inactive or quitting), with
    // another program's changes to it taken in first, under the library's lock. After a
    // failed save it saves everything instead (savePersistenceData), so the settings
    // never name songs the file lacks.
    foundation::Status savePersistenceDataUserDefaults();
    // Waits for a running save and runs a pending one (quitting).
    void finishSaves();

private:
    // A part of the library that reads and changes it through its lock.
    friend class SongExchange;
    // Runs `f` on the data under the lock; its result is unshared before the lock goes.
    // Whether a change is the user's or a record the program keeps on its own.
    enum class Change { User, OwnRecord };
    template <typename Self, typename F>
    static auto lockedData(Self& self, F&& f, Change change = Change::User) {
        using Outcome = decltype(f(self.m_guarded.data));
        if constexpr (!std::is_const_v<Self>) {
            // The store refuses what it cannot keep before anything changes: whatever
            // route forgot to ask, nothing is shown that is not stored. The refusal's
            // value is the operation's "nothing changed" (false, 0, none).
            if (change == Change::User && !self.mayChange()) {
                if constexpr (std::is_void_v<Outcome>) {
                    return;
                } else {
                    return Outcome{};
                }
            }
        }
        // A change is announced once the lock is released (declared first: it goes
        // last), so observers may read the library at once.
        struct Announce {
            Self& book;
            bool deferred = false;  // inside changeAtOnce: announced at its end
            ~Announce() {
                if constexpr (!std::is_const_v<Self>) {
                    if (!deferred) {
                        book.announceChange();
                    }
                }
            }
        } announce{self};
        std::lock_guard lock(self.m_guarded.mutex);
        if constexpr (!std::is_const_v<Self>) {
            ++self.m_guarded.revision;  // whatever may change counts as a change to save
            if (change == Change::User) {
                self.m_guarded.userRevision = self.m_guarded.revision;
            }
            announce.deferred = self.m_changeDepth > 0;
            self.m_changedAtOnce = self.m_changedAtOnce || announce.deferred;
        }
        if constexpr (std::is_void_v<Outcome>) {
            f(self.m_guarded.data);
        } else {
            auto result = f(self.m_guarded.data);
            detail::unshare(result);
            return result;
        }
    }
    template <typename F>
    auto locked(F&& f) const {
        return lockedData(*this, std::forward<F>(f));
    }
    template <typename F>
    auto locked(F&& f) {
        return lockedData(*this, std::forward<F>(f));
    }
    // Posts kLibraryChangedNotification (outside the lock), and asks for a save when
    // the last one failed.
    void announceChange();
    // Whether a change of the user's may be made now: false on a library that can only
    // be read, the refusal announced (LibraryFiles::refuseChangeIfReadOnly: one alert).
    // Inside changeAtOnce, whose start asked, the steps go on unasked.
    bool mayChange();
    // The same as a status: the refusal, or success.
    foundation::Status changeRefusal();
    // The library's clock in seconds since 2001-01-01 00:00 UTC, the reference of the
    // titles that renamed trashed songs take (here and in imports).
    qint64 secondsSinceReference() const;

    foundation::Defaults& m_defaults;
    const QString m_documentsFolder;
    GuardedData m_guarded;
    int m_changeDepth = 0;  // guarded by m_guarded.mutex: changeAtOnce calls running
    // The thread running changeAtOnce's steps (its start asked whether they may change).
    std::atomic<std::thread::id> m_changingThread{};
    bool m_changedAtOnce = false;  // guarded by m_guarded.mutex: a change they have not announced
    // The load, the saves and what they remember; made after the data, gone before it.
    std::unique_ptr<LibraryFiles> m_files;
    std::unique_ptr<SongExchange> m_exchange;
};

}  // namespace library
