#include "app/opened_imports.h"

#include <QStringList>

#include "foundation/localization.h"
#include "foundation/log.h"
#include "foundation/notification_center.h"
#include "library/input_limits.h"
#include "library/song_book.h"

namespace app {
namespace {

// An import result of this size or more brought songs in without a playlist.
constexpr int kSongsWithoutPlaylist = 9999;
// The song a one-song import brought in: the first of the last-imported list, read
// right after the import, before the next one can change the list.
std::optional<model::Song> importedSong(const library::SongBook& book, int result) {
    if (result != 1) {
        return std::nullopt;
    }
    const QStringList imported = book.recentList(library::RecentList::LastImported);
    return imported.isEmpty() ? std::nullopt : book.song(imported.first());
}

// The library's import for a request, as `zorvi import` runs it; the importer reads the
// file itself (off the main thread and outside the library's lock, so the window saves
// and quits while a long one is read) and says why nothing came in.
library::ImportOutcome importOf(library::SongBook& book, const OpenRequest& request,
                                library::input::RefusedRecords& refused) {
    library::SongExchange& exchange = book.exchange();
    switch (request.kind) {
        case OpenKind::SongLink:
            return exchange.importSongsFromUrlString(request.target, true, {}, &refused);
        case OpenKind::LegacySongLink:
            return exchange.importSongsFromUrlStringOldFormat(request.target, {}, &refused);
        case OpenKind::SongLinkPage:
            return exchange.importSongsFromPageFile(request.target, &refused);
        case OpenKind::SongFile:
            return exchange.importUserSongFile(request.target, &refused);
        case OpenKind::Ignored:
            break;
    }
    return library::ImportOutcome::failed(library::ImportOutcome::Cause::NoSong);
}

}  // namespace

QString failedImportText(const library::ImportOutcome& outcome, const QString& refused) {
    if (outcome.cause() != library::ImportOutcome::Cause::NoSong) {
        return outcome.message();
    }
    const QString failed = foundation::tr(QStringLiteral("OPENING_FILE_ERROR"));
    return refused.isEmpty() ? failed : failed + QStringLiteral("\n\n") + refused;
}

OpenedImports::OpenedImports(WhenReady whenReady, Library library,
                             foundation::NotificationCenter& center, QObject* parent)
    : QObject(parent),
      m_whenReady(std::move(whenReady)),
      m_library(std::move(library)),
      m_center(center) {
    m_worker.setMaxThreadCount(1);
}

OpenedImports::~OpenedImports() {
    m_worker.waitForDone();
}

void OpenedImports::openArguments(const QStringList& arguments, const QString& workingFolder) {
    for (const QString& argument : arguments) {
        open(routeOpenedArgument(argument, workingFolder));
    }
}

void OpenedImports::open(const OpenRequest& request) {
    if (request.kind == OpenKind::Ignored) {
        foundation::log("not a song link, song file or page: %@", request.target);
        return;
    }
    ++m_pending;
    // A queued turn first, so a request given during start-up never runs inside the
    // code that built the window.
    QMetaObject::invokeMethod(
        this, [this, request] { m_whenReady([this, request] { start(request); }); },
        Qt::QueuedConnection);
}

void OpenedImports::start(const OpenRequest& request) {
    Q_EMIT importStarted();
    library::SongBook& book = m_library();
    m_worker.start([this, &book, request] {
        library::input::RefusedRecords refused;
        const library::ImportOutcome outcome = importOf(book, request, refused);
        QMetaObject::invokeMethod(
            this,
            [this, outcome, song = importedSong(book, outcome.count()), refused] {
                present(outcome, song, library::input::refusedRecordsText(refused));
            },
            Qt::QueuedConnection);
    });
}

void OpenedImports::present(const library::ImportOutcome& outcome,
                            const std::optional<model::Song>& song, const QString& refused) {
    --m_pending;
    const int result = outcome.count();
    if (!outcome.ok()) {
        Q_EMIT importFailed(failedImportText(outcome, refused));
    } else if (result == 1) {
        if (song) {
            Q_EMIT songImported(*song);
        } else {
            Q_EMIT songsImported(result);
        }
    } else {
        m_center.post(kPlaylistEditDoneNotification);
        if (result >= kSongsWithoutPlaylist) {
            Q_EMIT songsImported(result);
        } else {
            m_center.post(kWillImportUrlNotification);
            Q_EMIT playlistImported(result);
        }
    }
    if (outcome.ok() && !refused.isEmpty()) {
        Q_EMIT recordsRefused(refused);
    }
    Q_EMIT importFinished(result);
}

void OpenedImports::waitForImports() {
    m_worker.clear();
    m_worker.waitForDone();
}

}  // namespace app
