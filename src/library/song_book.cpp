/*
 * Gives access to the song library's data under one lock and passes file work, such as saves, on
 * to LibraryFiles. Reads and changes run as lambdas through locked or lockedData; a user's change
 * is first put to mayChange, and afterwards announceChange tells the observers. The options of the
 * shared library are gathered in file-level variables that the shared instance reads once, while
 * it is made, so the setters must be called before sharedSongs.
 */
#include "library/song_book.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "foundation/defaults.h"
#include "foundation/notification_center.h"
#include "foundation/paths.h"
#include "library/library_files.h"
#include "library/library_notifications.h"
#include "library/save_scheduler.h"  // the options own a retry timer
#include "library/song_exchange.h"
#include "library/song_operations.h"

namespace library {
namespace {

// Guards the handler and the lock flag, which may be set on another thread than the one that makes
// the library. The made flag is atomic and needs no mutex.
std::mutex g_startupProgressMutex;
SongBook::Progress g_startupProgress;
bool g_sharedLockHeldForLife = false;
std::atomic<bool> g_sharedSongsMade = false;

SongBook::Options startupOptions() {
    SongBook::Options options;
    std::lock_guard lock(g_startupProgressMutex);
    options.loadProgress = g_startupProgress;
    options.holdLockForLife = g_sharedLockHeldForLife;
    options.seedExercises = true;
    return options;
}

}  // namespace

SongBook& SongBook::sharedSongs() {
    static SongBook instance(foundation::Defaults::standardDefaults(),
                             foundation::Paths::standard().documents(), startupOptions());
    // Set only once the constructor has returned, so sharedSongsMade still answers false while the
    // first call is loading.
    g_sharedSongsMade = true;
    return instance;
}

bool SongBook::sharedSongsMade() {
    return g_sharedSongsMade;
}

// Built afresh on each call: a setter called after the shared library was made shows here, though
// that library keeps its earlier options.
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

// Members are initialised in the order the class declares them. The folder must come before
// m_files, which is given the member because the parameter has been moved from, and m_guarded must
// already exist when it is passed on.
SongBook::SongBook(foundation::Defaults& defaults, QString documentsFolder, Options options)
    : m_defaults(defaults),
      m_documentsFolder(std::move(documentsFolder)),
      m_files(std::make_unique<LibraryFiles>(defaults, m_documentsFolder, std::move(options),
                                             m_guarded, this)),
      m_exchange(std::make_unique<SongExchange>(*this)) {}

SongBook::~SongBook() {
    // While every part still stands: a save that ends now may be observed at once.
    finishSaves();
}

bool SongBook::seedExercisesIfMissing(const QString& documentsFolder) {
    return LibraryFiles::seedExercisesIfMissing(documentsFolder);
}

QVariantList SongBook::exerciseRecords() {
    return LibraryFiles::exerciseRecords();
}

// One day after the reference, at Unix time 978393600, this gives 86400. Earlier times give
// negative numbers.
qint64 SongBook::secondsSinceReference() const {
    constexpr qint64 kReferenceDateUnixSeconds = 978307200;  // 2001-01-01 00:00:00 UTC
    return m_files->options().clock().toSecsSinceEpoch() - kReferenceDateUnixSeconds;
}

// Called by lockedData after the mutex is released, unless the change belongs to a changeAtOnce
// still running, which puts the announcement off to its end.
void SongBook::announceChange() {
    m_files->notifications().post(QString::fromLatin1(kLibraryChangedNotification), this);
    if (m_files->lastSaveFailed()) {
        // The change a failed save left unwritten is retried with this one.
        m_files->requestSave();
    }
}

bool SongBook::mayChange() {
    return changeRefusal().ok();
}

foundation::Status SongBook::changeRefusal() {
    // Outside changeAtOnce the stored id is the default one, which equals no running thread's, so
    // the files are asked. Other threads are asked even while one thread runs its steps.
    if (m_changingThread.load() == std::this_thread::get_id()) {
        return {};  // inside changeAtOnce, whose start asked
    }
    return m_files->refuseChangeIfReadOnly();
}

// The saves are the files' part; these are the library's actions on them.
void SongBook::savePersistenceDataInBackground() {
    m_files->requestSave();
}

foundation::Status SongBook::savePersistenceData() {
    return m_files->save();
}

foundation::Status SongBook::savePersistenceDataUserDefaults() {
    return m_files->saveSettings();
}

void SongBook::finishSaves() {
    m_files->finishSaves();
}

std::optional<model::Song> SongBook::song(const QString& title) const {
    // The return type is spelled out because the two returns, std::nullopt and a song, would
    // otherwise deduce different types.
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

// Qt lists share their buffer when copied, so locked detaches the result before it releases the
// mutex; a later change in place cannot reach the caller's list.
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
    return locked([&](const LibraryData& data) { return songs::recentList(data, which); });
}

// As OwnRecord, a last-viewed title skips the mayChange question, so it is recorded even in a
// read-only library, and it raises the revision but not userRevision. For the other lists a
// refusal leaves the data untouched.
void SongBook::addToRecentList(RecentList which, const QString& title) {
    // The songs last viewed are the program's own record of what was shown; the other
    // lists come with the import or edit that adds to them.
    lockedData(
        *this, [&](LibraryData& data) { songs::addToRecentList(data, which, title); },
        which == RecentList::LastViewed ? Change::OwnRecord : Change::User);
}

// Counts as the user's change for every list, last-viewed included, so a read-only library refuses
// it.
void SongBook::setRecentList(RecentList which, const QStringList& titles) {
    locked([&](LibraryData& data) { songs::setRecentList(data, which, titles); });
}

// Everything is copied under one hold of the lock, so the lists and songs agree with each other,
// which a series of separate reads could not ensure.
LibraryData SongBook::snapshot() const {
    return locked([](const LibraryData& data) { return data; });
}

}  // namespace library
