/*
 * Runs link imports on the book's library inside `locked`, and for the two whole-link imports
 * starts a background save once that call has returned a positive result.
 */
#include "library/song_book.h"
#include "library/song_link_import.h"

namespace library {
namespace {

// Seconds between 1970-01-01 and 2001-01-01 UTC, the reference of moved-aside titles.
constexpr qint64 kReferenceSeconds = 978307200;

}  // namespace

int SongBook::importSongsFromUrlString(const QString& link, bool save,
                                       const ImportProgress& progress,
                                       input::RefusedRecords* refused) {
    // One reading serves every title this import moves aside; a clock at 2001-01-02 00:00 UTC
    // gives 86400.
    const qint64 seconds = m_options.clock().toSecsSinceEpoch() - kReferenceSeconds;
    const int result = locked([&](LibraryData& data) {
        // `save` is also the sort flag, so an import without saving leaves the lists unsorted,
        // though the untrash step still runs.
        return song_link::importSongLink(data, link, save, seconds, progress, true, refused);
    });
    if (result > 0 && save) {
        savePersistenceDataInBackground();
    }
    return result;
}

// Skips the sort, the untrash step, progress and the save, so the caller has to do these after its
// last link.
int SongBook::importLinkOfPage(const QString& link, input::RefusedRecords* refused) {
    const qint64 seconds = m_options.clock().toSecsSinceEpoch() - kReferenceSeconds;
    return locked([&](LibraryData& data) {
        return song_link::importSongLink(data, link, false, seconds, {}, false, refused);
    });
}

int SongBook::importSongsFromUrlStringOldFormat(const QString& link, const ImportProgress& progress,
                                                input::RefusedRecords* refused) {
    const qint64 seconds = m_options.clock().toSecsSinceEpoch() - kReferenceSeconds;
    const int result = locked([&](LibraryData& data) {
        return song_link::importLegacySongLink(data, link, seconds, progress, refused);
    });
    // Zero means no song came in, so no save is started.
    if (result > 0) {
        savePersistenceDataInBackground();
    }
    return result;
}

}  // namespace library
