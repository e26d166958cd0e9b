#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "foundation/settings_keys.h"
#include "ui/events/interface_notifications.h"
#include "ui/library/automatic_lists.h"
#include "ui/library/songs_data_source.h"

namespace foundation {
class Defaults;
class Localization;
class NotificationCenter;
}  // namespace foundation
namespace library {
class SongBook;
}

namespace ui::library {

// Posted by a row removal before the song leaves the list (ui/events).
// Whether removing a row of a user playlist also puts the song in the trash.
inline constexpr QLatin1StringView kRemovedSongsToTrashKey{
    foundation::settings::kPlaylistRemovedSongsToTrash.key};

// What a list screen does to its tables when the data source changes.
enum class TableChange {
    ReloadList,           // reload the list table now
    ReloadListLater,      // reload the list table 0.3 s from now
    ReloadSourceLater,    // call reloadData() 0.3 s from now
    DeleteListRow,        // delete the row from the list table (fade)
    ReloadSearchResults,  // reload the search results table now
    DeleteSearchRow,      // delete the row from the search results table (fade)
};

// The services a list reads and tells.
struct ListServices {
    ::library::SongBook& book;
    foundation::Defaults& defaults;
    foundation::NotificationCenter& center;
    const foundation::Localization& strings;
};

// The songs of one user playlist or automatic list, for the playlist screen's tables,
// its search and the song screen's paging. Changes go straight into the library's
// lists; the data source never saves (the library's next save keeps them).
class PlaylistDataSource final : public QObject, public SongsDataSource {
    Q_OBJECT
public:
    // Loaded at once. A key that names no automatic list and no playlist gives an
    // empty list. A bare key is read as an automatic list's name first; screens that
    // know which row they open use the two factories below instead.
    PlaylistDataSource(ListServices services, QString playlistKey);
    // One of the library's own lists, whatever the user's playlists are called.
    static std::unique_ptr<PlaylistDataSource> automaticList(ListServices services,
                                                             AutomaticList list);
    // The user's playlist `name`, even when it is named like an automatic list.
    static std::unique_ptr<PlaylistDataSource> userPlaylist(ListServices services, QString name);

    bool supports(ListOperation operation) const override;
    int numberOfRows(int section) const override;
    // The title, numbered "%i. %@" by the shown row in a user playlist.
    std::optional<ListRow> rowAt(TablePosition position) const override;
    std::optional<model::Song> songForIndexPath(TablePosition position) const override;
    model::Song nextSong(const model::Song& song) override;
    model::Song previousSong(const model::Song& song) override;
    int playlistIndex() const override { return m_playlistIndex; }
    // Rebuilds the list from the library and reloads the table showing it.
    void reloadData() override;
    bool isSearching() const override { return m_isSearching; }
    std::optional<QString> name() const override { return m_playlistKey; }
    QString navigationBarName() const override { return m_playlistKey; }

    const QString& playlistKey() const { return m_playlistKey; }
    bool isAutomaticPlaylist() const { return m_automatic.has_value(); }
    bool isTrashPlaylist() const { return m_automatic == AutomaticList::Trash; }
    QList<model::Song> songsList() const;
    const QList<model::Song>& searchList() const { return m_searchList; }
    // The text under an empty user playlist ("EMPTY_PLAYLIST_WARNING"), none otherwise.
    const std::optional<QString>& footerText() const { return m_footerText; }

    // The titles the playlists screen handed over when it opened the list.
    const QStringList& songList() const { return m_songList; }
    void setSongList(QStringList titles) { m_songList = std::move(titles); }
    void removeFromSongList(const QString& title) { m_songList.removeAll(title); }

    // The first entry titled like `song`; 0 when there is none.
    static qsizetype getIndex(const QList<model::Song>& songs, const model::Song& song);
    void buildSearchArrayFrom(const QString& text);

    // The search bar and search display: the text changed; whether to reload for a
    // text (always, after building the results); the search ended.
    void searchTextDidChange(const QString& text);
    bool shouldReloadTableForSearchString(const QString& text);
    void searchDidEnd();

    // Rows move and go only in a user playlist, and not while searching.
    bool canEditRow(int row) const;
    void moveRow(int from, int to);
    // Takes the row out of the playlist, drops the song's settings there and, when
    // "PLAYLIST_REMOVED_SONGS_TO_TRASH" is on, trashes the song.
    void removeRow(int row);
    // The song screen's "remove from playlist": every entry of the song's title goes.
    // A song the list does not hold removes no row.
    void removeSongFromCurrentPlaylist(const model::Song& song);
    // Empties the library list behind "last viewed", "last imported" or "last edited";
    // the trash and user playlists stay. Then reloads.
    void clearPlaylist();

Q_SIGNALS:
    // What the playlist screen does to its tables after a change.
    void tableChanged(ui::library::TableChange change, int row);

private:
    struct Entry {
        model::Song song;
        qsizetype titleIndex;  // position in the playlist's title list
    };
    // The song `step` places from the given one in the paged list, else the given one.
    model::Song neighbour(const model::Song& song, int step) const;
    std::optional<qsizetype> rowOf(const model::Song& song) const;
    // Matches the rows to the playlist's current title list again, in order; a row
    // whose title has gone from it goes too.
    void relinkEntries();
    void tell(TableChange change, int row = -1);

    enum class Kind { ByKey, Automatic, User };
    PlaylistDataSource(ListServices services, QString playlistKey, Kind kind,
                       std::optional<AutomaticList> automatic);

    ListServices m_services;
    const QString m_playlistKey;
    const Kind m_kind;
    std::optional<AutomaticList> m_automatic;
    int m_playlistIndex = 0;
    QList<Entry> m_entries;  // the rows, in list order
    QList<model::Song> m_searchList;
    bool m_isSearching = false;
    QString m_searchString;
    std::optional<QString> m_footerText;
    QStringList m_songList;
};

}  // namespace ui::library
