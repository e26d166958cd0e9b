#include "app/opened_imports.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

#include "foundation/durable_file.h"
#include "foundation/localization.h"
#include "foundation/log.h"
#include "foundation/notification_center.h"
#include "library/input_limits.h"
#include "library/library_files.h"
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

bool isPlainReadableFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isReadable() && info.size() <= kMaxOpenedFileBytes;
}

}  // namespace

std::optional<QByteArray> readOpenedFile(const QString& path) {
    // Read no more than the bound even if the file grew since it was looked at.
    foundation::Result<std::optional<QByteArray>> bytes =
        foundation::readRegularFile(path, kMaxOpenedFileBytes);
    if (!bytes || !bytes->has_value()) {
        return std::nullopt;
    }
    return std::move(**bytes);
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
    // A library that can only be read would take the songs back at once: none is
    // brought in, and the user hears why.
    if (const foundation::Status writable = book.files().writableNow();
        !writable && writable.error().key == QLatin1String("LIBRARY_READ_ONLY")) {
        --m_pending;
        Q_EMIT importFailed(
            foundation::trFormat(QStringLiteral("LIBRARY_READ_ONLY"), writable.error().detail));
        Q_EMIT importFinished(0);
        return;
    }
    m_worker.start([this, &book, request] {
        int result = 0;
        library::input::RefusedRecords refused;
        // A file refused before it is read (too large, no regular file, missing) says why,
        // in place of the alert of a file that holds no song.
        QString failure;
        if (request.kind == OpenKind::SongFile || request.kind == OpenKind::SongLinkPage) {
            const qint64 limit = request.kind == OpenKind::SongFile
                                     ? library::input::kMaxSongFileBytes
                                     : library::input::kMaxPageBytes;
            if (const foundation::Status checked =
                    library::input::checkInputFile(request.target, limit);
                !checked) {
                failure = foundation::trFormat(checked.error().key, request.target);
            }
        }
        switch (failure.isEmpty() ? request.kind : OpenKind::Ignored) {
            case OpenKind::SongLink:
                result =
                    book.exchange().importSongsFromUrlString(request.target, true, {}, &refused);
                break;
            case OpenKind::LegacySongLink:
                result =
                    book.exchange().importSongsFromUrlStringOldFormat(request.target, {}, &refused);
                break;
            case OpenKind::SongLinkPage:
                if (const std::optional<QByteArray> page = readOpenedFile(request.target)) {
                    result = book.exchange().importSongsFromHtmlPage(*page, &refused);
                }
                break;
            case OpenKind::SongFile:
                // A FIFO or a huge file would stall the import: such paths are refused
                // unread. The file is read off the main thread and outside the library's
                // lock, so the window saves and quits while a long one is read.
                if (isPlainReadableFile(request.target)) {
                    result = book.exchange().importUserSongFile(request.target, &refused);
                }
                break;
            case OpenKind::Ignored:
                break;
        }
        // A link cut short is refused whole, for that reason alone.
        if (result == 0 && std::any_of(refused.cbegin(), refused.cend(), [](const auto& record) {
                return record.link == 0 &&
                       record.refusal.reason == library::input::Refusal::Reason::Cut;
            })) {
            failure = foundation::tr(QStringLiteral("IMPORT_LINK_CUT"));
        }
        QMetaObject::invokeMethod(
            this,
            [this, result, song = importedSong(book, result), refused, failure] {
                present(result, song, library::input::refusedRecordsText(refused), failure);
            },
            Qt::QueuedConnection);
    });
}

void OpenedImports::present(int result, const std::optional<model::Song>& song,
                            const QString& refused, const QString& failure) {
    --m_pending;
    if (!failure.isEmpty()) {
        Q_EMIT importFailed(failure);
    } else if (result == 0) {
        const QString failed = foundation::tr(QStringLiteral("OPENING_FILE_ERROR"));
        Q_EMIT importFailed(refused.isEmpty() ? failed : failed + QStringLiteral("\n\n") + refused);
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
    if (result != 0 && !refused.isEmpty()) {
        Q_EMIT recordsRefused(refused);
    }
    Q_EMIT importFinished(result);
}

void OpenedImports::waitForImports() {
    m_worker.clear();
    m_worker.waitForDone();
}

}  // namespace app
