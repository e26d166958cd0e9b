#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "foundation/result.h"
#include "library/disk_merge.h"
#include "library/library_data.h"
#include "library/library_file.h"

namespace foundation {
class Defaults;
class NotificationCenter;
}  // namespace foundation

namespace library {

class LibraryLock;
class RetryTimer;
class SaveScheduler;

// How a library is made: its load, its saves and where it tells what happened.
struct LibraryOptions {
    using Progress = std::function<void(double)>;
    using Clock = std::function<QDateTime()>;

    // Reports the progress of the first load, from the loading thread; it must post,
    // never wait (the main thread may be waiting for the library). Later loads (an
    // erase, a reload) report nothing.
    Progress loadProgress;
    // The time for renamed trashed songs and moved-aside files.
    Clock clock = [] { return QDateTime::currentDateTimeUtc(); };
    // The save retry timer; none means the main event loop's.
    std::unique_ptr<RetryTimer> retryTimer;
    // Where save failures and reloads are posted; none means the default centre.
    foundation::NotificationCenter* notifications = nullptr;
    // Keep the library's lock from the load until the library goes (a command: load,
    // change and save as one step); otherwise it is held only while the files are read
    // or written. Such a library also holds the saves asked for in the background until
    // commitChange(), so that a command is one commit.
    bool holdLockForLife = false;
    // How long to wait for another program's lock.
    std::chrono::milliseconds lockWait{5000};
    // Write the exercises as the library file when there is none (under the lock).
    bool seedExercises = false;
    // A command that shows no chart leaves them unread (faster, smaller); such a
    // library refuses every save.
    library_file::Charts charts = library_file::Charts::Read;
};

// The records of the library file the load could not make songs of, kept beside it
// (the next save leaves them out; the caller tells the user): the copy and how many.
struct KeptRecords {
    QString file;  // empty when the load refused none, or could not keep them
    qsizetype count = 0;
};

// The library's files, a part of the library: the load, the saves, the merge with what
// another program changed, the reload, and what they remember between them (the
// folder's lock, the load's outcome, the file and the settings as last synced, the
// save's failure, the save scheduler).
//
// It reads and changes the library's data only under the data's own lock, which it
// shares with the rest of the library. Its own write lock orders whole loads and
// saves and is always taken before the data's lock, never while holding it.
class LibraryFiles {
public:
    // Loads the library at once (the first load, the one `loadProgress` reports).
    // `sender` is what its notifications say they come from (the library).
    LibraryFiles(foundation::Defaults& defaults, QString documentsFolder, LibraryOptions options,
                 GuardedData& guarded, const void* sender);
    ~LibraryFiles();  // finishSaves()
    LibraryFiles(const LibraryFiles&) = delete;
    LibraryFiles& operator=(const LibraryFiles&) = delete;

    // Copies "Exercises" to the library file of `documentsFolder` when there is none.
    static bool seedExercisesIfMissing(const QString& documentsFolder);
    // The exercise records compiled into the program.
    static QVariantList exerciseRecords();

    const LibraryOptions& options() const { return m_options; }
    foundation::NotificationCenter& notifications() const;
    QString libraryFilePath() const;

    // Why the library could not be loaded ("LIBRARY_BUSY" when another program kept
    // the lock, "error.library.unreadable" for a file that could not be read whole, or
    // was damaged and could not be moved aside, "error.library.unwritable" for a folder
    // that cannot be used). The library is then empty and never written.
    foundation::Status loadStatus() const;
    // Where the load kept a library file that was read whole but could not be used (it
    // starts empty then; the caller tells the user); empty when it kept none.
    QString setAsideFile() const;
    // Why the library could only be read (a medium that cannot be written: read-only,
    // full, not the user's); empty when it can be written. Each save looks again. A save
    // of a change while it can only be read fails with "LIBRARY_READ_ONLY" and takes the
    // change back (the library is read again, kLibraryReloadedNotification posted), so
    // that what is shown is what is stored; a save with no change does nothing.
    QString readOnlyReason() const;
    KeptRecords keptRecords() const;
    // Lets other programs at the library now (a command that only reads, before a long
    // run such as playing); a later save takes the lock again and takes their changes in.
    void releaseLock();
    // Reads songs, lists and indexes from the file again (the settings maps are kept).
    void reload();
    // Whether the load found the library's lock kept by another program (the library
    // is then empty and never written).
    bool isWaitingForLock() const;
    // For such a library: loads it now if the lock is free, without waiting for it;
    // posts kLibraryReloadedNotification then. Returns whether it loaded.
    bool retryLoadIfBusy();

    // The saves, as SongBook's savePersistenceDataInBackground, savePersistenceData and
    // savePersistenceDataUserDefaults describe them.
    void requestSave();
    foundation::Status save();
    foundation::Status saveSettings();
    // The end of an erase of everything (the data already emptied): saved, read again,
    // and the per-song player and diagram settings' keys out of the store.
    void saveErased();
    // Empty when the last save that reached the files was confirmed on the disk; else
    // what failed after its commit point.
    QString unconfirmedSave() const;
    // Whether a save failed (or was refused with a change) and none has succeeded
    // since. Every change of the library then asks for a save again.
    bool lastSaveFailed() const;
    // Whether a change would be kept now: the folder is looked at again (a medium
    // remounted writable, an error that passed), without waiting for another program's
    // lock; "LIBRARY_READ_ONLY" ("FOLDER: reason") while it can only be read, or why
    // the library is never written.
    foundation::Status writableNow();
    // The one question every screen asks before it shows a change: writableNow(), and
    // on a library that can only be read the refusal posted
    // (kLibraryChangeRefusedNotification: the window shows it as one alert with its
    // reason), the failure noted (the quit says a change was not kept) and returned.
    // Any other answer lets the change go on: its save says what happened.
    foundation::Status refuseChangeIfReadOnly();
    // The refusal of a change on a library that can only be read (asked, or taken back
    // at a save), or the failure of a commit that could not replace a file and took its
    // change back, since the last save that succeeded; success when there was none.
    foundation::Status refusedChange() const;
    // Reads the library again when another program changed its files and nothing
    // here waits to be saved; posts kLibraryReloadedNotification then. Returns
    // whether it read them. A file that cannot be read whole, or is damaged (it is
    // then kept aside and the library written anew at the next save), leaves the
    // library as it was, and kLibraryReloadFailedNotification says why.
    bool reloadIfChangedOnDisk();
    bool isSaving() const;
    // Waits for a running save and runs a pending one (quitting).
    void finishSaves();
    // A command's one commit of the library and the settings (holdLockForLife): saves
    // what is not stored yet (a held save, a change since the last save, a save that
    // failed) and tells whether the whole new state is stored. A change that a save
    // took back because the library can only be read stays refused ("LIBRARY_READ_ONLY"):
    // the state before is what is stored. Nothing to store succeeds.
    foundation::Status commitChange();

private:
    struct DiskStamp {
        qint64 modified = -1;
        qint64 size = -1;
        quint64 inode = 0;
        bool operator==(const DiskStamp&) const = default;
    };

    QString journalPath() const;
    DiskStamp libraryFileStamp() const;
    foundation::Status lockForFiles();
    void unlockForFiles();
    QVariantMap storedLibraryDefaults() const;
    void loadSettingsMaps();
    // Reads the files (the settings maps too when `settingsMaps`); m_writeMutex is held.
    void loadFromDisk(bool settingsMaps);
    void setupSongsFromFile(const QString& path);
    // The reload's read, with m_writeMutex held: on a failure, the library as it was
    // before and the failure; nothing when it read the files (or had never loaded).
    std::optional<foundation::Error> reloadKeepingWhatWasShown();

    // Takes in what another program changed since the last sync: the songs it added
    // or deleted, and its part of the settings file (disk_merge.h); m_writeMutex is held.
    bool mergeChangesOnDisk();
    // The songs part of it, from the library file's records.
    bool takeInSongs(const QList<library_file::Record>& records);
    // Runs one of the two saves below, then posts kLibraryReloadedNotification when it
    // took another program's changes in, and reports a failure.
    foundation::Status saveAndReport(foundation::Status (LibraryFiles::*save)(bool& merged));
    // What every save checks before it writes, then the files' lock; m_writeMutex is held.
    foundation::Status lockForSave();
    // A save that lockForSave refused: on a library that can only be read, nothing when
    // nothing changed, the program's own records taken back in silence (`merged` then
    // says the lists must read the library again) when the user changed nothing, else
    // the change taken back and the refusal; m_writeMutex is held.
    foundation::Status refuseOnReadOnly(const foundation::Status& locked, bool& merged);
    foundation::Status saveUnderLock(bool& merged);
    foundation::Status saveSettingsUnderLock(bool& merged);
    // Records whether a save that reached the files failed (posting
    // kLibrarySavedAgainNotification when one succeeds after a failure).
    void noteSaveOutcome(const foundation::Status& status);
    // `status` of a commit: a failure after the commit point (`landed`) is a stored
    // change whose durability is unconfirmed (m_unconfirmedSave), not a failure.
    foundation::Status storedUnlessUnlanded(const foundation::Status& status, bool landed);
    foundation::Status reportSave(foundation::Status status);
    foundation::Status storeDefaults(const LibraryData& data);
    // After a commit that could not replace a file (m_writeMutex held, the files'
    // lock not): the library's keys in the settings store hold what the file holds
    // again, the library is read again, and `failure` stays the refusal.
    void takeBackUnstoredChange(const foundation::Status& failure);
    // A library read without its charts is never written.
    foundation::Status checkWritable() const;

    foundation::Defaults& m_defaults;
    const QString m_documentsFolder;
    LibraryOptions m_options;
    GuardedData& m_guarded;
    const void* const m_sender;
    mutable std::mutex m_writeMutex;  // orders whole loads and saves, taken before the data's
    std::atomic<bool> m_fileWriteBlocked = false;  // an unreadable file could not be moved aside
    std::unique_ptr<LibraryLock> m_lock;
    foundation::Status m_loadStatus;  // guarded by m_writeMutex
    QString m_setAside;               // guarded by m_writeMutex
    KeptRecords m_keptRecords;        // guarded by m_writeMutex
    DiskStamp m_stamp;                // guarded by m_writeMutex: the file as last synced
    quint64 m_savedRevision = 0;      // guarded by the data's lock: the revision on disk
    // Guarded by m_writeMutex, set under the data's lock: the titles on disk then, and
    // the library's part of the settings file as last loaded, merged or saved.
    QStringList m_syncedTitles;
    disk_merge::Stored m_syncedStored;
    // A save that reached the files failed, and none has succeeded since.
    std::atomic<bool> m_saveFailed = false;
    // A save asked for while the saves are held (holdLockForLife), not run yet.
    std::atomic<bool> m_saveHeld = false;
    // The refusal of a change on a library that can only be read, or the failure of a
    // commit whose change was taken back, until a save succeeds; guarded by m_writeMutex.
    foundation::Status m_takenBack;
    QString m_unconfirmedSave;  // guarded by m_writeMutex
    std::unique_ptr<SaveScheduler> m_saves;
};

}  // namespace library
