#pragma once

#include <QPointer>
#include <QString>

#include "ui/library/playlist_name_screen.h"

namespace ui::library {
class PlaylistNameScreen;
}

namespace ui::song {

class SongMenus;

// "Add to playlist" of the share menu: a sheet of the user's playlists and a new one;
// the shown song goes to the end of the chosen playlist (never twice) with its
// settings of the list it is shown from.
class SongPlaylistMenu {
public:
    explicit SongPlaylistMenu(SongMenus& menus) : m_menus(menus) {}

    // The playlist sheet; with no playlists, the name of a new one is asked at once.
    void addSongToPlaylist();
    // Playlist `index` of the names as they are now; the number of playlists (or more)
    // asks for a new one.
    void addSongToPlaylistAtIndex(int index);
    // A new playlist holding the shown song; an empty or taken name makes none.
    void playlistNameReturned(const QString& name);

    // The new playlist's name screen while it is open (null otherwise).
    ::ui::library::PlaylistNameScreen* nameScreen() const { return m_nameScreen; }

private:
    void askForNewPlaylistName();
    // The success mark "TITLE ↓ PLAYLIST", then the playlist screens hear of it.
    void reportAdded(const QString& title, const QString& playlist);

    SongMenus& m_menus;
    QPointer<::ui::library::PlaylistNameScreen> m_nameScreen;
};

}  // namespace ui::song
