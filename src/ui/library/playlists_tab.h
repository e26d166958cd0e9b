#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <optional>

#include "model/song.h"
#include "ui/library/automatic_lists.h"
#include "ui/library/playlist_data_source.h"
#include "ui/library/song_display.h"

namespace ui::platform {
class NavigationController;
class Scheduler;
class Screen;
}  // namespace ui::platform

namespace ui::library {

class PlaylistView;
class PlaylistsView;

// The Playlists tab: the playlists screen at its root and the list opened from it.
// The data sources of the lists opened stay for the session (one per list), so the
// song screen can page through a list after the user has gone back.
class PlaylistsTab final : public QObject {
    Q_OBJECT
public:
    // Everything given must outlive the tab.
    PlaylistsTab(ListServices services, platform::Scheduler& scheduler, QObject* parent = nullptr);
    ~PlaylistsTab() override;

    platform::Screen* startScreen();
    void attach(platform::NavigationController& stack);
    void setSongDisplay(SongDisplay* display);

    PlaylistsView& playlistsView() const { return *m_root; }
    // The list on top of the stack; null when the playlists screen is on top.
    PlaylistView* playlistView() const;
    // Opens a list as a click on its row does.
    PlaylistView* openList(std::optional<AutomaticList> automatic, const QString& name);
    // Reads the library again in the screens on show.
    void reloadLists();

Q_SIGNALS:
    void songOpened(const model::Song& song, ui::library::SongsDataSource* list,
                    ui::library::ListKind kind);
    void forumShareRequested();
    // The playlists screen or a playlist began or ended its edit mode: while one is
    // editing, only its own controls are for the user.
    void editingChanged(bool editing);

private:
    // Tells editingChanged when the tab's screens, together, begin or end editing.
    void updateEditing();

    ListServices m_services;
    platform::Scheduler& m_scheduler;
    PlaylistsView* m_root = nullptr;
    std::unique_ptr<platform::Screen> m_rootOwner;
    std::map<QString, std::shared_ptr<PlaylistDataSource>> m_kept;
    QPointer<platform::NavigationController> m_stack;
    SongDisplay* m_display = nullptr;
    bool m_reloadPending = false;
    bool m_editing = false;
};

}  // namespace ui::library
