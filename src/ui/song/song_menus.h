#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

#include "model/song.h"
#include "player/player_display.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/share_dialog.h"
#include "ui/song/play_request.h"

class QAction;

namespace foundation {
class Defaults;
class NotificationCenter;
}  // namespace foundation
namespace library {
class SongBook;
}
namespace ui::platform {
class Scheduler;
}  // namespace ui::platform

namespace ui::song {

class SongEditMenu;
class SongExports;
class SongMenuHost;
class SongPlaylistMenu;
class SongShareMenu;

// What the menus work with beside their screen; every reference outlives the menus.
struct SongMenuServices {
    ::library::SongBook& book;
    foundation::Defaults& defaults;
    foundation::NotificationCenter& center;
    platform::Scheduler& scheduler;
    platform::ShareEnvironment& shareEnvironment;
    // Where the export files are written (made when missing).
    QString temporaryFolder;
};

// Which navigation-bar button opens a menu.
enum class MenuButton { Help, ChartSettings, Edit, Share };

// The song screen's edit and share menus and everything they start: editing,
// duplicating and new songs (handed to the editor through editRequested and
// newSongRequested), removal from the playlist and the trash with their page turns,
// the exports into the temporary folder and their share dialog, the forum code, adding
// to a playlist and the song search. It keeps the one menu sheet and the one share
// dialog the screen shows at a time. Delayed steps run on the services' scheduler and
// are dropped when the menus go. Main thread only.
class SongMenus : public QObject {
    Q_OBJECT

public:
    // The host must outlive the menus (the screen owns them).
    SongMenus(SongMenuHost& host, SongMenuServices services, QObject* parent = nullptr);
    ~SongMenus() override;

    // The edit and share buttons.
    void editButtonPressed();
    void shareButtonPressed();

    // The menu preparation each menu button runs first; false when the button must do
    // nothing (a chord-diagram strip shows its details). It closes the open sheet (as
    // if cancelled) and the share dialog, closes the tray and removes the diagrams.
    bool prepareForMenu(MenuButton button);
    // Takes `sheet` as the screen's one open sheet (the last one goes) and shows it at
    // `command`'s button; the help menu of the screen shows its sheet through here too.
    void showSheet(platform::ActionSheet* sheet, const QAction* command);
    platform::ActionSheet* actionSheet() const { return m_sheet; }
    // The share dialog on screen, null when none.
    platform::ShareDialog* shareDialog() const { return m_shareDialog; }

    SongEditMenu& editMenu() { return *m_edit; }
    SongShareMenu& shareMenu() { return *m_share; }
    SongPlaylistMenu& playlistMenu() { return *m_playlist; }
    SongExports& exports() { return *m_exports; }

    // The player's display calls of an audio export or a recording, which the screen
    // passes on: the progress screen, the finished file, a failure.
    void presentExportScreen();
    void updateExportScreen(const ::player::ExportScreenState& state);
    void dismissExportScreen();
    void shareAudioFileAtPath(const QString& path);
    void showExportFailure(const foundation::Error& error);

    SongMenuHost& host() const { return m_host; }
    const SongMenuServices& services() const { return m_services; }

    // Shows the share dialog for one checked file, from the share button; the dialog
    // shown before goes.
    void presentShareDialog(const QString& path);

Q_SIGNALS:
    // The editor opens on `song` (a copy of the shown song, retitled for a duplicate)
    // with the list's playlist, or none for the main library and automatic lists.
    void editRequested(const model::Song& song, bool duplicate,
                       const std::optional<QString>& playlist);
    // The editor opens on a new song from that chart template.
    void newSongRequested(const QString& templateChart);
    // The forum code is on the clipboard: the forum browser opens to paste it.
    void forumShareRequested();
    // The song search opens on that text.
    void findSongRequested(const QString& cleanedTitle);
    // A song left the library's lists (trashed from a list that is no playlist): the
    // song lists read the library again.
    void listsNeedRefresh();
    // A playlist was made or got a song: the playlist screens show the change.
    void playlistsChanged();

    // What the menus ask of the song screen.
    // The band stops (and a recording).
    void stopRequested();
    // Plays, pauses or resumes (the recording's start).
    void playRequested(const ui::song::PlayRequest& request);
    // Page turns to the list's neighbours, as the user's paging does (refused while the
    // band plays or is being generated), and a blank chart.
    void nextSongRequested();
    void previousSongRequested();
    void blankChartRequested();
    // The diagram strips forget their bar list (edit and share buttons).
    void stripBarsForgotten();
    // An open settings tray closes towards the control bar; the strips go.
    void trayCloseRequested();
    void stripsDismissed();

private:
    SongMenuHost& m_host;
    SongMenuServices m_services;
    QPointer<platform::ActionSheet> m_sheet;
    QPointer<platform::ShareDialog> m_shareDialog;
    std::unique_ptr<SongEditMenu> m_edit;
    std::unique_ptr<SongShareMenu> m_share;
    std::unique_ptr<SongPlaylistMenu> m_playlist;
    std::unique_ptr<SongExports> m_exports;
};

}  // namespace ui::song
