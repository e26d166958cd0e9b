// The library's saves: the whole library or its part of the settings, each one commit
// under the folder's lock, with what another program changed since taken in first; and
// the reload when another program changed the files.
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "foundation/defaults.h"
#include "foundation/log.h"
#include "foundation/notification_center.h"
#include "library/library_commit.h"
#include "library/library_file.h"
#include "library/library_files.h"
#include "library/library_keys.h"
#include "library/library_loader.h"
#include "library/library_lock.h"
#include "library/library_notifications.h"
#include "library/library_store.h"
#include "library/save_scheduler.h"
#include "library/song_index.h"
#include "library/song_operations.h"

namespace library {

void LibraryFiles::requestSave() {
    if (m_options.holdLockForLife) {
        m_saveHeld = true;  // the command's commit stores it with the rest
        return;
    }
    m_saves->requestSave();
}

foundation::Status LibraryFiles::commitChange() {
    m_saves->finish();
    bool outstanding = m_saveHeld.exchange(false) || m_saveFailed;
    {
        std::lock_guard write(m_writeMutex);
        if (!m_takenBack) {
            return m_takenBack;
        }
        std::lock_guard lock(m_guarded.mutex);
        outstanding = outstanding || m_guarded.revision != m_savedRevision;
    }
    // A second save over a commit that stored everything could only fail with nothing
    // left to store.
    return outstanding ? save() : foundation::Status();
}

foundation::Status LibraryFiles::reportSave(foundation::Status status) {
    if (!status) {
        foundation::log("The library could not be saved: %@", status.error().detail);
        notifications().post(QString::fromLatin1(kLibrarySaveFailedNotification), m_sender,
                             {{QString::fromLatin1(kSaveErrorKey), status.error().key},
                              {QString::fromLatin1(kSaveErrorDetailKey), status.error().detail}});
    }
    return status;
}

bool LibraryFiles::lastSaveFailed() const {
    return m_saveFailed;
}

foundation::Status LibraryFiles::save() {
    return saveAndReport(&LibraryFiles::saveUnderLock);
}

foundation::Status LibraryFiles::saveAndReport(
    foundation::Status (LibraryFiles::*save)(bool& merged)) {
    bool merged = false;
    foundation::Status status = (this->*save)(merged);
    if (!status && status.error().key == QLatin1String("LIBRARY_READ_ONLY")) {
        merged = true;  // the change was taken back: the lists read what is stored
    }
    if (merged) {
        notifications().post(QString::fromLatin1(kLibraryReloadedNotification), m_sender);
    }
    return reportSave(std::move(status));
}

foundation::Status LibraryFiles::lockForSave() {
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

foundation::Status LibraryFiles::refuseOnReadOnly(const foundation::Status& locked, bool& merged) {
    if (locked.error().key != QLatin1String("LIBRARY_READ_ONLY")) {
        return locked;
    }
    bool userChanged = false;
    {
        std::lock_guard lock(m_guarded.mutex);
        if (m_guarded.revision == m_savedRevision) {
            return {};  // nothing to keep: nothing is refused
        }
        userChanged = m_guarded.userRevision > m_savedRevision;
    }
    if (!userChanged) {
        // Only what the program recorded on its own (a song viewed): the start said
        // that nothing is kept here, and the user lost nothing, so no alert, and the
        // quit is no failure; the lists show what is stored.
        if (const std::optional<foundation::Error> failed = reloadKeepingWhatWasShown()) {
            foundation::log("The songs last viewed could not be taken back: %@", failed->detail);
        }
        merged = true;
        return {};
    }
    // What cannot be kept is taken back, so that what the lists show is what is stored;
    // the failure stands until a save succeeds, and every change looks again whether
    // the folder can be written now.
    m_saveFailed = true;
    m_takenBack = locked;
    if (const std::optional<foundation::Error> failed = reloadKeepingWhatWasShown()) {
        foundation::log("The refused change could not be taken back: %@", failed->detail);
    } else {
        foundation::log("The library can only be read (%@); the change was taken back",
                        locked.error().detail);
    }
    return locked;
}

foundation::Status LibraryFiles::writableNow() {
    std::lock_guard write(m_writeMutex);
    if (!m_loadStatus) {
        return m_loadStatus;
    }
    if (const foundation::Status writable = checkWritable(); !writable) {
        return writable;
    }
    // A first hold opens the lock file for writing again; a lock another program holds
    // is no answer (its save will tell), so none is waited for.
    if (m_lock->acquire(std::chrono::milliseconds(0))) {
        m_lock->release();
    }
    if (const QString reason = m_lock->readOnlyReason(); !reason.isEmpty()) {
        return foundation::makeError(
            QStringLiteral("LIBRARY_READ_ONLY"),
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_documentsFolder), reason));
    }
    return {};
}

foundation::Status LibraryFiles::refuseChangeIfReadOnly() {
    foundation::Status writable = writableNow();
    if (writable || writable.error().key != QLatin1String("LIBRARY_READ_ONLY")) {
        return {};
    }
    m_saveFailed = true;
    {
        // What the command's commit says: the change was refused, whatever the route
        // went on to do.
        std::lock_guard write(m_writeMutex);
        m_takenBack = writable;
    }
    foundation::log("A change was refused: the library can only be read (%@)",
                    writable.error().detail);
    notifications().post(QString::fromLatin1(kLibraryChangeRefusedNotification), m_sender,
                         {{QString::fromLatin1(kSaveErrorDetailKey), writable.error().detail}});
    return writable;
}

foundation::Status LibraryFiles::saveUnderLock(bool& merged) {
    std::lock_guard write(m_writeMutex);
    if (foundation::Status locked = lockForSave(); !locked) {
        return refuseOnReadOnly(locked, merged);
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
        std::lock_guard lock(m_guarded.mutex);
        data = m_guarded.data;
        revision = m_guarded.revision;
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
    bool takenBack = false;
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
            takenBack = commit.takenBack;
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
    if (takenBack) {
        takeBackUnstoredChange(status);
        merged = true;
    }
    // The snapshot shares its buffers with the library's own containers; letting go of
    // them under the mutex orders that before the library's next change in place.
    std::lock_guard lock(m_guarded.mutex);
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

foundation::Status LibraryFiles::storedUnlessUnlanded(const foundation::Status& status,
                                                      bool landed) {
    m_unconfirmedSave.clear();
    if (status || !landed) {
        return status;
    }
    m_unconfirmedSave = status.error().detail;
    foundation::log("The library was saved, but the disk did not confirm it: %@",
                    m_unconfirmedSave);
    return {};
}

foundation::Status LibraryFiles::refusedChange() const {
    std::lock_guard write(m_writeMutex);
    return m_takenBack;
}

QString LibraryFiles::unconfirmedSave() const {
    std::lock_guard write(m_writeMutex);
    return m_unconfirmedSave;
}

void LibraryFiles::noteSaveOutcome(const foundation::Status& status) {
    if (!status) {
        m_saveFailed = true;
        return;
    }
    m_takenBack = {};
    if (m_saveFailed.exchange(false)) {
        foundation::log("The library was saved again");
        notifications().post(QString::fromLatin1(kLibrarySavedAgainNotification), m_sender);
    }
}

foundation::Status LibraryFiles::saveSettings() {
    if (m_saveFailed) {
        // Songs the failed save left unwritten: the settings alone would name songs the
        // file lacks, and the next load would drop them from their playlists.
        return save();
    }
    return saveAndReport(&LibraryFiles::saveSettingsUnderLock);
}

foundation::Status LibraryFiles::saveSettingsUnderLock(bool& merged) {
    std::lock_guard write(m_writeMutex);
    if (foundation::Status locked = lockForSave(); !locked) {
        return refuseOnReadOnly(locked, merged);
    }
    merged = mergeChangesOnDisk();
    std::optional<LibraryData> data;
    {
        std::lock_guard lock(m_guarded.mutex);
        data = m_guarded.data;
    }
    foundation::Status status = storeDefaults(*data);
    bool landed = false;
    bool takenBack = false;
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
            takenBack = commit.takenBack;
            return commit.status;
        });
        status = storedUnlessUnlanded(status, landed);
    }
    unlockForFiles();
    noteSaveOutcome(status);
    if (takenBack) {
        takeBackUnstoredChange(status);  // as for the whole library's save
        merged = true;
    }
    std::lock_guard lock(m_guarded.mutex);
    // A settings file that landed holds these lists even when a later step failed.
    if (landed) {
        m_syncedStored = disk_merge::storedOf(*data);
    }
    data.reset();
    return status;
}

void LibraryFiles::takeBackUnstoredChange(const foundation::Status& failure) {
    // A file that could not be replaced (an immutable one, a failing disk): the change
    // is not stored, so the lists go back to what is, and the failure is told (and stays
    // the command's outcome until a save succeeds).
    m_takenBack = failure;
    m_defaults.discardChanges(QStringList(store::storedKeys()) << store::replacedKeys());
    if (const std::optional<foundation::Error> failed = reloadKeepingWhatWasShown()) {
        foundation::log("The change that was not stored could not be taken back: %@",
                        failed->detail);
    }
}

foundation::Status LibraryFiles::checkWritable() const {
    if (m_options.charts == library_file::Charts::Skipped) {
        return foundation::makeError(QStringLiteral("error.library.unwritable"),
                                     QStringLiteral("the library was read without its charts"));
    }
    return {};
}

foundation::Status LibraryFiles::storeDefaults(const LibraryData& data) {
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

bool LibraryFiles::reloadIfChangedOnDisk() {
    std::optional<foundation::Error> failed;
    {
        std::lock_guard write(m_writeMutex);
        if (libraryFileStamp() == m_stamp) {
            return false;
        }
        {
            std::lock_guard lock(m_guarded.mutex);
            if (m_guarded.revision != m_savedRevision) {
                return false;  // the next save takes the other program's songs in
            }
        }
        failed = reloadKeepingWhatWasShown();
    }
    if (failed) {
        notifications().post(QString::fromLatin1(kLibraryReloadFailedNotification), m_sender,
                             {{QString::fromLatin1(kSaveErrorKey), failed->key},
                              {QString::fromLatin1(kSaveErrorDetailKey), failed->detail}});
        return false;
    }
    notifications().post(QString::fromLatin1(kLibraryReloadedNotification), m_sender);
    return true;
}

std::optional<foundation::Error> LibraryFiles::reloadKeepingWhatWasShown() {
    if (!m_loadStatus) {
        // Never loaded whole: nothing is shown that a failed read could take away.
        loadFromDisk(true);
        return std::nullopt;
    }
    // What a failed reload puts back: the library as it was, and what it was synced with.
    std::optional<LibraryData> data;
    {
        std::lock_guard lock(m_guarded.mutex);
        data = m_guarded.data;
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
        std::lock_guard lock(m_guarded.mutex);
        m_guarded.data = std::move(*data);
        if (failed->key == QLatin1String("LIBRARY_SET_ASIDE")) {
            // The damaged file is gone: what is here is the library now, and the next
            // save writes it where the file was.
            m_stamp = libraryFileStamp();
            m_guarded.userRevision = ++m_guarded.revision;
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

bool LibraryFiles::mergeChangesOnDisk() {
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
        std::lock_guard lock(m_guarded.mutex);
        storedChanged = disk_merge::takeInChanges(m_guarded.data, m_syncedStored, disk);
        m_syncedStored = disk;
    }
    if (storedChanged) {
        foundation::log("Trash, playlist and settings changes of another program were taken in");
    }
    return changed || storedChanged;
}

bool LibraryFiles::takeInSongs(const QList<library_file::Record>& records) {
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
    std::lock_guard lock(m_guarded.mutex);
    const QSet<QString> synced(m_syncedTitles.cbegin(), m_syncedTitles.cend());
    for (auto it = onDisk.cbegin(); it != onDisk.cend(); ++it) {
        if (!synced.contains(it.key()) && !m_guarded.data.hasSong(it.key())) {
            songs::addSongToLibrary(m_guarded.data, *it);
            changed = true;
        }
    }
    for (const QString& title : std::as_const(m_syncedTitles)) {
        if (!onDisk.contains(title) && m_guarded.data.hasSong(title)) {
            songs::deleteSong(m_guarded.data, title);
            changed = true;
        }
    }
    if (changed) {
        index::sortEverything(m_guarded.data);
    }
    // The titles the file holds now: the next merge compares with them.
    m_syncedTitles = QStringList(onDisk.keyBegin(), onDisk.keyEnd());
    return changed;
}

void LibraryFiles::saveErased() {
    (void)save();  // a failure is posted
    // The reload keeps recent titles only where a song is left, so the last-imported
    // list, which the erase leaves alone, ends empty too; its stored copy follows.
    reload();
    (void)saveSettings();
    m_defaults.removeObject(QString(keys::kPlayerPersistence));
    m_defaults.removeObject(QString(keys::kChordDiagramsPersistence));
    (void)reportSave(m_defaults.synchronize());
}

bool LibraryFiles::isSaving() const {
    return m_saves->isSaving();
}

void LibraryFiles::finishSaves() {
    m_saves->finish();
    if (m_saveHeld.exchange(false)) {
        (void)save();  // held for a commit that never came: a failure is posted
    }
}

}  // namespace library
