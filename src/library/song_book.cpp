#include "library/song_book.h"
#include "library/song_exchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "foundation/defaults.h"
#include "foundation/durable_file.h"
#include "foundation/log.h"
#include "foundation/notification_center.h"
#include "foundation/paths.h"
#include "foundation/property_list.h"
#include "library/library_commit.h"
#include "library/library_keys.h"
#include "library/library_loader.h"
#include "library/library_lock.h"
#include "library/library_notifications.h"
#include "library/library_store.h"
#include "library/save_scheduler.h"
#include "library/song_index.h"
#include "library/song_operations.h"

namespace library {
namespace {

std::mutex g_startupProgressMutex;
SongBook::Progress g_startupProgress;
bool g_sharedLockHeldForLife = false;

SongBook::Options startupOptions() {
    SongBook::Options options;
    std::lock_guard lock(g_startupProgressMutex);
    options.loadProgress = g_startupProgress;
    options.holdLockForLife = g_sharedLockHeldForLife;
    options.seedExercises = true;
    return options;
}

QByteArray exercisesBytes() {
    QFile file{QString(keys::kExercisesResource)};
    if (!file.open(QIODevice::ReadOnly)) {
        foundation::log("The exercises resource is missing: %@", file.errorString());
        return {};
    }
    return file.readAll();
}

template <typename Data>
auto& recentListOf(Data& data, RecentList which) {
    switch (which) {
        case RecentList::LastViewed:
            return data.lastViewed;
        case RecentList::LastImported:
            return data.lastImport;
        case RecentList::LastEdited:
            break;
    }
    return data.lastEdited;
}

}  // namespace

namespace {
std::atomic<bool> g_sharedSongsMade = false;
}  // namespace

SongBook& SongBook::sharedSongs() {
    static SongBook instance(foundation::Defaults::standardDefaults(),
                             foundation::Paths::standard().documents(), startupOptions());
    g_sharedSongsMade = true;
    return instance;
}

bool SongBook::sharedSongsMade() {
    return g_sharedSongsMade;
}

SongBook::Options SongBook::sharedOptions() {
    return startupOptions();
}

void SongBook::setStartupProgressHandler(Progress handler) {
    std::lock_guard lock(g_startupProgressMutex);
    g_startupProgress = std::move(handler);
}

void SongBook::setSharedLockHeldForLife(bool held) {
    std::lock_guard lock(g_startupProgressMutex);
    g_sharedLockHeldForLife = held;
}

SongBook::SongBook(foundation::Defaults& defaults, QString documentsFolder)
    : SongBook(defaults, std::move(documentsFolder), Options{}) {}

SongBook::SongBook(foundation::Defaults& defaults, QString documentsFolder, Options options)
    : m_defaults(defaults),
      m_documentsFolder(std::move(documentsFolder)),
      m_options(std::move(options)),
      m_lock(std::make_unique<LibraryLock>(m_documentsFolder, m_defaults.filePath())),
      m_exchange(std::make_unique<SongExchange>(*this)) {
    std::unique_ptr<RetryTimer> timer = std::move(m_options.retryTimer);
    if (!timer) {
        timer = makeMainLoopRetryTimer();
    }
    m_saves =
        std::make_unique<SaveScheduler>([this] { (void)savePersistenceData(); }, std::move(timer));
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

SongBook::~SongBook() {
    finishSaves();
    if (m_options.holdLockForLife) {
        m_lock->release();
    }
}

bool SongBook::seedExercisesIfMissing(const QString& documentsFolder) {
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

QVariantList SongBook::exerciseRecords() {
    const foundation::Result<QVariant> root = foundation::PropertyList::read(exercisesBytes());
    return root ? root->toList() : QVariantList();
}

QString SongBook::libraryFilePath() const {
    return LibraryLock::libraryFileOf(m_documentsFolder);
}

QString SongBook::journalPath() const {
    return LibraryLock::journalOf(m_documentsFolder);
}

foundation::Status SongBook::loadStatus() const {
    std::lock_guard write(m_writeMutex);
    return m_loadStatus;
}

QString SongBook::setAsideFile() const {
    std::lock_guard write(m_writeMutex);
    return m_setAside;
}

QString SongBook::readOnlyReason() const {
    return m_lock->readOnlyReason();
}

SongBook::KeptRecords SongBook::keptRecords() const {
    std::lock_guard write(m_writeMutex);
    return m_keptRecords;
}

void SongBook::releaseLock() {
    std::lock_guard write(m_writeMutex);
    while (m_lock->isHeld()) {
        m_lock->release();
    }
}

void SongBook::announceChange() {
    notifications().post(QString::fromLatin1(kLibraryChangedNotification), this);
    if (m_saveFailed) {
        // The change a failed save left unwritten is retried with this one.
        m_saves->requestSave();
    }
}

foundation::NotificationCenter& SongBook::notifications() const {
    return m_options.notifications ? *m_options.notifications
                                   : foundation::NotificationCenter::defaultCenter();
}

SongBook::DiskStamp SongBook::libraryFileStamp() const {
    struct stat info {};
    if (::stat(QFile::encodeName(libraryFilePath()).constData(), &info) != 0) {
        return {};
    }
    return {static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            static_cast<qint64>(info.st_size), static_cast<quint64>(info.st_ino)};
}

foundation::Status SongBook::lockForFiles() {
    if (m_options.holdLockForLife && m_lock->isHeld()) {
        return {};
    }
    return m_lock->acquire(m_options.lockWait);
}

void SongBook::unlockForFiles() {
    if (!m_options.holdLockForLife) {
        m_lock->release();
    }
}

QVariantMap SongBook::storedLibraryDefaults() const {
    QVariantMap stored;
    for (const QString& key : store::storedKeys()) {
        if (m_defaults.hasStoredValue(key)) {
            stored.insert(key, m_defaults.objectForKey(key));
        }
    }
    return stored;
}

void SongBook::loadSettingsMaps() {
    loader::SettingsMaps maps = loader::loadSettingsMaps(storedLibraryDefaults());
    std::lock_guard lock(m_mutex);
    m_data.persistence = std::move(maps.persistence);
    m_data.playlists = std::move(maps.playlists);
    m_data.playerPersistence = std::move(maps.playerPersistence);
    m_data.chordDiagrams = std::move(maps.chordDiagrams);
    // The older keys stay where they are until a save writes what they became (a read
    // that removed them lost them whenever no save followed).
}

bool SongBook::isWaitingForLock() const {
    std::lock_guard write(m_writeMutex);
    return !m_loadStatus && m_loadStatus.error().key == QLatin1String("LIBRARY_BUSY");
}

bool SongBook::retryLoadIfBusy() {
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
    notifications().post(QString::fromLatin1(kLibraryReloadedNotification), this);
    return true;
}

void SongBook::setupSongsArray() {
    // Saves wait for the load, so none can write a half-loaded library.
    std::lock_guard write(m_writeMutex);
    loadFromDisk(false);
}

void SongBook::loadFromDisk(bool settingsMaps) {
    if (foundation::Status locked = lockForFiles(); !locked) {
        // Without the lock the files may be half-way through another program's
        // commit: nothing is read, and nothing will be written.
        m_loadStatus = locked;
        m_fileWriteBlocked = true;
        foundation::log("The library is not loaded: %@", locked.error().detail);
        std::lock_guard lock(m_mutex);
        loader::loadSongs(m_data, {}, {}, m_options.loadProgress);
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
        std::lock_guard lock(m_mutex);
        m_syncedTitles = m_data.userSongTitles;
        m_syncedStored = disk_merge::storedOf(m_data);
        m_savedRevision = m_revision;
    }
    unlockForFiles();
}

void SongBook::setupSongsFromFile(const QString& path) {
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
        std::lock_guard lock(m_mutex);
        loader::loadSongs(m_data, {}, stored, m_options.loadProgress);
        return;
    }
    foundation::Result<QVariantList> loaded = QVariantList();
    if (looping) {
        loaded = bytes.error();
    } else if (bytes->has_value()) {
        std::lock_guard lock(m_mutex);
        loaded = loader::loadSongsFromFile(m_data, std::move(**bytes), m_options.charts, stored,
                                           m_options.loadProgress);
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
        std::lock_guard lock(m_mutex);
        loader::loadSongs(m_data, {}, stored, m_options.loadProgress);
        loaded = QVariantList();
    }
    if (store::keptCopies(path).isEmpty()) {
        // No damaged library is kept aside that may hold their songs.
        std::lock_guard lock(m_mutex);
        m_data.held = {};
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

std::optional<model::Song> SongBook::song(const QString& title) const {
    return locked([&](const LibraryData& data) -> std::optional<model::Song> {
        const auto found = data.songs.constFind(title);
        if (found == data.songs.cend()) {
            return std::nullopt;
        }
        return *found;
    });
}

bool SongBook::containsSong(const QString& title) const {
    return locked([&](const LibraryData& data) { return data.hasSong(title); });
}

QStringList SongBook::userSongTitles() const {
    return locked([](const LibraryData& data) { return data.userSongTitles; });
}

QStringList SongBook::mainLibrary() const {
    return locked([](const LibraryData& data) { return data.mainLibrary; });
}

QStringList SongBook::trashedSongs() const {
    return locked([](const LibraryData& data) { return data.trashed; });
}

bool SongBook::isTrashed(const QString& title) const {
    return locked([&](const LibraryData& data) { return data.trashed.contains(title); });
}

QStringList SongBook::recentList(RecentList which) const {
    return locked([&](const LibraryData& data) { return recentListOf(data, which); });
}

void SongBook::addToRecentList(RecentList which, const QString& title) {
    locked([&](LibraryData& data) {
        if (!data.hasSong(title) ||
            (which == RecentList::LastViewed && data.trashed.contains(title))) {
            return;
        }
        songs::pushRecent(recentListOf(data, which), title);
    });
}

void SongBook::setRecentList(RecentList which, const QStringList& titles) {
    locked([&](LibraryData& data) {
        QStringList& list = recentListOf(data, which);
        list.clear();
        for (const QString& title : titles) {
            if (data.hasSong(title) && !list.contains(title) && list.size() < kRecentListLimit) {
                list.append(title);
            }
        }
    });
}

LibraryData SongBook::snapshot() const {
    return locked([](const LibraryData& data) { return data; });
}

}  // namespace library
