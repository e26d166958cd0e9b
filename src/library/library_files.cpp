// The library's files: the folder's lock, the load and the reload, and what they
// remember. The saves and the merge with another program's changes are in
// library_files_save.cpp.
#include "library/library_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "foundation/defaults.h"
#include "foundation/durable_file.h"
#include "foundation/log.h"
#include "foundation/notification_center.h"
#include "foundation/property_list.h"
#include "library/held_entries.h"
#include "library/library_commit.h"
#include "library/library_keys.h"
#include "library/library_loader.h"
#include "library/library_lock.h"
#include "library/library_notifications.h"
#include "library/library_store.h"
#include "library/save_scheduler.h"

namespace library {
namespace {

QByteArray exercisesBytes() {
    QFile file{QString(keys::kExercisesResource)};
    if (!file.open(QIODevice::ReadOnly)) {
        foundation::log("The exercises resource is missing: %@", file.errorString());
        return {};
    }
    return file.readAll();
}

}  // namespace

LibraryFiles::LibraryFiles(foundation::Defaults& defaults, QString documentsFolder,
                           LibraryOptions options, GuardedData& guarded, const void* sender)
    : m_defaults(defaults),
      m_documentsFolder(std::move(documentsFolder)),
      m_options(std::move(options)),
      m_guarded(guarded),
      m_sender(sender),
      m_lock(std::make_unique<LibraryLock>(m_documentsFolder, m_defaults.filePath())) {
    std::unique_ptr<RetryTimer> timer = std::move(m_options.retryTimer);
    if (!timer) {
        timer = makeMainLoopRetryTimer();
    }
    m_saves = std::make_unique<SaveScheduler>([this] { (void)save(); }, std::move(timer));
    // One lock covers the library file and the settings file: the store's own writes
    // (a setting changed alone) take this lock object too, so a thread of this program
    // that holds it goes on, and every other program waits.
    m_defaults.setFileLock(m_lock->fileLock());
    std::lock_guard write(m_writeMutex);
    loadFromDisk(true);
    // The handler reports the first load only: it belongs to whoever waited for that
    // (the start-up screen), which is gone by the time an erase or a reload runs.
    m_options.loadProgress = nullptr;
}

LibraryFiles::~LibraryFiles() {
    finishSaves();
    if (m_options.holdLockForLife) {
        m_lock->release();
    }
}

bool LibraryFiles::seedExercisesIfMissing(const QString& documentsFolder) {
    const QString path = QDir(documentsFolder).filePath(QString(keys::kLibraryFileName));
    // A link that leads nowhere is the user's, not a missing file.
    if (const QFileInfo info(path); info.exists() || info.isSymLink()) {
        return false;
    }
    const QByteArray bytes = exercisesBytes();
    if (bytes.isEmpty()) {
        return false;
    }
    QDir().mkpath(documentsFolder);
    if (const foundation::Status written = foundation::writeFileDurably(path, bytes); !written) {
        foundation::log("Could not write the first library file: %@", written.error().detail);
        return false;
    }
    return true;
}

QVariantList LibraryFiles::exerciseRecords() {
    const foundation::Result<QVariant> root = foundation::PropertyList::read(exercisesBytes());
    return root ? root->toList() : QVariantList();
}

QString LibraryFiles::libraryFilePath() const {
    return LibraryLock::libraryFileOf(m_documentsFolder);
}

QString LibraryFiles::journalPath() const {
    return LibraryLock::journalOf(m_documentsFolder);
}

foundation::Status LibraryFiles::loadStatus() const {
    std::lock_guard write(m_writeMutex);
    return m_loadStatus;
}

QString LibraryFiles::setAsideFile() const {
    std::lock_guard write(m_writeMutex);
    return m_setAside;
}

QString LibraryFiles::readOnlyReason() const {
    return m_lock->readOnlyReason();
}

KeptRecords LibraryFiles::keptRecords() const {
    std::lock_guard write(m_writeMutex);
    return m_keptRecords;
}

void LibraryFiles::releaseLock() {
    std::lock_guard write(m_writeMutex);
    while (m_lock->isHeld()) {
        m_lock->release();
    }
}

foundation::NotificationCenter& LibraryFiles::notifications() const {
    return m_options.notifications ? *m_options.notifications
                                   : foundation::NotificationCenter::defaultCenter();
}

LibraryFiles::DiskStamp LibraryFiles::libraryFileStamp() const {
    struct stat info {};
    if (::stat(QFile::encodeName(libraryFilePath()).constData(), &info) != 0) {
        return {};
    }
    return {static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            static_cast<qint64>(info.st_size), static_cast<quint64>(info.st_ino)};
}

foundation::Status LibraryFiles::lockForFiles() {
    if (m_options.holdLockForLife && m_lock->isHeld()) {
        return {};
    }
    return m_lock->acquire(m_options.lockWait);
}

void LibraryFiles::unlockForFiles() {
    if (!m_options.holdLockForLife) {
        m_lock->release();
    }
}

QVariantMap LibraryFiles::storedLibraryDefaults() const {
    QVariantMap stored;
    for (const QString& key : store::storedKeys()) {
        if (m_defaults.hasStoredValue(key)) {
            stored.insert(key, m_defaults.objectForKey(key));
        }
    }
    return stored;
}

void LibraryFiles::loadSettingsMaps() {
    loader::SettingsMaps maps = loader::loadSettingsMaps(storedLibraryDefaults());
    std::lock_guard lock(m_guarded.mutex);
    m_guarded.data.persistence = std::move(maps.persistence);
    m_guarded.data.playlists = std::move(maps.playlists);
    m_guarded.data.playerPersistence = std::move(maps.playerPersistence);
    m_guarded.data.chordDiagrams = std::move(maps.chordDiagrams);
    // The older keys stay where they are until a save writes what they became (a read
    // that removed them lost them whenever no save followed).
}

bool LibraryFiles::isWaitingForLock() const {
    std::lock_guard write(m_writeMutex);
    return !m_loadStatus && m_loadStatus.error().key == QLatin1String("LIBRARY_BUSY");
}

bool LibraryFiles::retryLoadIfBusy() {
    {
        std::lock_guard write(m_writeMutex);
        if (m_loadStatus || m_loadStatus.error().key != QLatin1String("LIBRARY_BUSY")) {
            return false;
        }
        // One look at the lock: the caller comes back on its timer instead of waiting.
        if (!m_lock->acquire(std::chrono::milliseconds(0))) {
            return false;
        }
        loadFromDisk(true);
        m_lock->release();
        if (!m_loadStatus) {
            return false;
        }
    }
    foundation::log("The library was loaded once another program let go of it");
    notifications().post(QString::fromLatin1(kLibraryReloadedNotification), m_sender);
    return true;
}

void LibraryFiles::reload() {
    // Saves wait for the load, so none can write a half-loaded library.
    std::lock_guard write(m_writeMutex);
    loadFromDisk(false);
}

void LibraryFiles::loadFromDisk(bool settingsMaps) {
    if (foundation::Status locked = lockForFiles(); !locked) {
        // Without the lock the files may be half-way through another program's
        // commit: nothing is read, and nothing will be written.
        m_loadStatus = locked;
        m_fileWriteBlocked = true;
        foundation::log("The library is not loaded: %@", locked.error().detail);
        std::lock_guard lock(m_guarded.mutex);
        loader::loadSongs(m_guarded.data, {}, {}, m_options.loadProgress);
        return;
    }
    m_loadStatus = {};
    m_fileWriteBlocked = false;
    const QString path = libraryFilePath();
    if (m_options.seedExercises) {
        seedExercisesIfMissing(m_documentsFolder);
    }
    const foundation::Result<bool> recovered =
        commit::recoverCommit(journalPath(), {path, m_defaults.filePath()});
    if (!recovered) {
        foundation::log("A cut-short library commit could not be completed: %@",
                        recovered.error().detail);
    }
    m_defaults.reloadIfChanged();
    if (settingsMaps) {
        loadSettingsMaps();
    }
    setupSongsFromFile(path);
    // The playlists, the trash and the main list are in the settings file: one that
    // could not be read whole makes the library as unusable as its own file would.
    if (const foundation::Status settings = m_defaults.fileStatus(); !settings) {
        m_fileWriteBlocked = true;
        if (m_loadStatus) {
            m_loadStatus = settings;
        }
    }
    m_stamp = libraryFileStamp();
    {
        std::lock_guard lock(m_guarded.mutex);
        m_syncedTitles = m_guarded.data.userSongTitles;
        // The next merge compares with what the settings file holds: what the load
        // changed (entries of songs the library lacks cleaned away, held entries given
        // back to a kept copy moved back) is this library's change, not another
        // program's to take in again.
        m_syncedStored = disk_merge::storedIn(storedLibraryDefaults());
        m_savedRevision = m_guarded.revision;
    }
    unlockForFiles();
}

void LibraryFiles::setupSongsFromFile(const QString& path) {
    const QVariantMap stored = storedLibraryDefaults();
    foundation::Result<std::optional<QByteArray>> bytes = store::readLibraryBytes(path);
    // Links that loop hold nothing and never will: damaged, like a file that does not parse.
    const bool looping = !bytes && bytes.error().key == QLatin1String("error.file.link_loop");
    if (!bytes && !looping) {
        // Not read whole (a read error, a short read, no regular file): nothing says the
        // file is damaged. It stays where it is, and nothing is written until a load
        // reads it.
        m_fileWriteBlocked = true;
        m_loadStatus =
            foundation::makeError(QStringLiteral("error.library.unreadable"), bytes.error().detail);
        foundation::log("The library file could not be read (%@); it will not be written over",
                        bytes.error().detail);
        std::lock_guard lock(m_guarded.mutex);
        loader::loadSongs(m_guarded.data, {}, stored, m_options.loadProgress);
        return;
    }
    foundation::Result<QVariantList> loaded = QVariantList();
    if (looping) {
        loaded = bytes.error();
    } else if (bytes->has_value()) {
        std::lock_guard lock(m_guarded.mutex);
        loaded = loader::loadSongsFromFile(m_guarded.data, std::move(**bytes), m_options.charts,
                                           stored, m_options.loadProgress);
    }
    if (!loaded) {
        // Read whole and damaged: kept aside, so the next save never writes an empty
        // library over the user's file.
        const foundation::Result<QString> moved = store::moveAside(path, m_options.clock());
        if (moved) {
            m_setAside = *moved;
            foundation::log("The library file could not be read (%@); it was moved to %@",
                            loaded.error().detail, *moved);
        } else {
            m_fileWriteBlocked = true;
            m_loadStatus = loaded.error();
            foundation::log(
                "The library file could not be read (%@) nor moved aside; it will not be "
                "written over",
                loaded.error().detail);
        }
    }
    if (!loaded || !bytes->has_value()) {
        std::lock_guard lock(m_guarded.mutex);
        loader::loadSongs(m_guarded.data, {}, stored, m_options.loadProgress);
        loaded = QVariantList();
    }
    {
        // Without a damaged library kept aside that may hold their songs, the held
        // entries go (or go back to the songs of a copy moved back).
        const bool copyKept = !store::keptCopies(path).isEmpty();
        std::lock_guard lock(m_guarded.mutex);
        (void)held::afterLoad(m_guarded.data, stored, copyKept);
    }
    const QVariantList refused = *loaded;
    if (!refused.isEmpty() && m_options.charts == library_file::Charts::Skipped) {
        // Read without their charts: the next load that reads them keeps the copy.
        m_fileWriteBlocked = true;
    } else if (!refused.isEmpty()) {
        // The next save leaves these records out: a copy keeps them for the user.
        const foundation::Result<QString> kept =
            store::keepRejected(path, refused, m_options.clock());
        if (kept) {
            m_keptRecords = {*kept, refused.size()};
            foundation::log(
                "%@ records of the library file could not be loaded; they were kept "
                "in %@",
                QString::number(refused.size()), *kept);
        } else {
            m_fileWriteBlocked = true;
            foundation::log(
                "%@ records of the library file could not be loaded nor kept aside "
                "(%@); it will not be written over",
                QString::number(refused.size()), kept.error().detail);
        }
    }
}

}  // namespace library
