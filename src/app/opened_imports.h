#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <optional>

#include "app/open_request.h"
#include "library/import_outcome.h"
#include "model/song.h"
#include "player/player_notifications.h"
#include "ui/events/interface_notifications.h"

namespace foundation {
class NotificationCenter;
}
namespace library {
class SongBook;
}

namespace app {

// Posted before the window shows a playlist an import created; the player stops and
// hides.
using player::kWillImportUrlNotification;
// Posted after an import that made a playlist or brought in several songs; the playlist
// screens reload.
using ui::events::kPlaylistEditDoneNotification;

// Imports the links, song files and pages the program is opened with, once the start-up
// has finished, through the library's own import operations (those `zorvi import`
// uses), and says how each ended. Requests run one after another in the order given,
// on a worker thread.
class OpenedImports : public QObject {
    Q_OBJECT

public:
    // Runs its argument once the window's interface stands (at once when it does).
    using WhenReady = std::function<void(std::function<void()>)>;
    // The library; only asked for once start-up has finished.
    using Library = std::function<library::SongBook&()>;

    OpenedImports(WhenReady whenReady, Library library, foundation::NotificationCenter& center,
                  QObject* parent = nullptr);
    // Waits for a running import (its result is not presented).
    ~OpenedImports() override;

    // Takes one request (main thread); ignored requests log and do nothing.
    void open(const OpenRequest& request);
    // Routes and takes each argument, in order.
    void openArguments(const QStringList& arguments, const QString& workingFolder);

    // Requests taken and not yet presented.
    int pendingCount() const { return m_pending; }
    // Quitting: drops the worker imports that have not begun and blocks until the one
    // under way has returned; every song the library took is then in it, and its save
    // has been asked for.
    void waitForImports();

Q_SIGNALS:
    // An import begins (the "IMPORTING" overlay).
    void importStarted();
    // One song came in: a copy of the first song of the last-imported list.
    void songImported(const model::Song& song);
    // A playlist of `songCount` songs was created (2 to 9998).
    void playlistImported(int songCount);
    // Songs came in without a playlist (a backup; the count is 9999 or more).
    void songsImported(int result);
    // Nothing could be imported; `message` is the alert's text (failedImportText: the
    // cause, or for a source that holds no song the records refused, when there were any).
    void importFailed(const QString& message);
    // Songs came in, but records the library cannot store were left out; `message` is
    // the alert's text, which counts and names them (after the signal of the songs).
    void recordsRefused(const QString& message);
    // After any of the above.
    void importFinished(int result);

private:
    void start(const OpenRequest& request);
    void present(const library::ImportOutcome& outcome, const std::optional<model::Song>& song,
                 const QString& refused);

    WhenReady m_whenReady;
    Library m_library;
    foundation::NotificationCenter& m_center;
    QThreadPool m_worker;  // one thread: imports keep the order they were asked in
    int m_pending = 0;
};

// The alert's text of an import that brought in nothing: its cause's message, or for
// a source that holds no song the window's own text and the records refused
// (`refused`, input::refusedRecordsText).
QString failedImportText(const library::ImportOutcome& outcome, const QString& refused);

}  // namespace app
