#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

#include "ui/library/automatic_lists.h"
#include "ui/library/row_drag.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/alert.h"
#include "ui/platform/screen.h"

class QAction;
class QTextEdit;
class QTreeView;

namespace foundation {
class Localization;
}
namespace library {
class SongBook;
}
namespace ui::platform {
class Scheduler;
}  // namespace ui::platform

namespace ui::library {

class PlaylistsModel;
class RowMenus;
class SongDisplay;

// A row of the playlists screen: one of the library's own lists (section 0, in the
// order last viewed, last imported, last edited, trash), a user playlist (section 1,
// by its position in the library's name list), or the new-playlist row of edit mode.
struct PlaylistsRow {
    enum class Kind { Automatic, Playlist, NewPlaylist };
    Kind kind = Kind::Automatic;
    AutomaticList automatic = AutomaticList::LastViewed;
    int playlist = -1;  // position in the name list
    QString name;
    bool operator==(const PlaylistsRow&) const = default;
};

// The root of the Playlists tab: the library's own lists with their icons and counts,
// then the user's playlists with their counts, and the footer when there are none.
// Edit (the bar's right button) adds the new-playlist row; in edit mode a click on a
// playlist renames it, a playlist row dragged up or down moves it, and Trash (the row
// menu, its context menu, the Delete key) deletes it: at once when empty, else after
// asking whether its songs go to the trash too (behind the progress overlay). Outside
// edit mode a click opens the list (listOpened).
class PlaylistsView final : public platform::Screen {
    Q_OBJECT
public:
    // Everything given must outlive the screen.
    PlaylistsView(::library::SongBook& book, const foundation::Localization& strings,
                  platform::Scheduler& scheduler, QWidget* parent = nullptr);
    ~PlaylistsView() override;

    // Rereads the library (also after "PLAYLIST_EDIT_DONE_NOTIFICATION").
    void reloadData();
    // The song screen beside the lists (none: there is none); it outlives the screen.
    void setSongDisplay(SongDisplay* display) { m_display = display; }
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing);

    QTreeView& table() const { return *m_table; }
    QAction& editAction() const { return *m_edit; }
    RowMenus& rowMenus() const { return *m_menus; }
    // The footer text ("NO_PLAYLISTS_WARNING") while there is no playlist.
    QTextEdit* footer() const { return m_footer; }
    platform::ActionSheet* actionSheet() const { return m_sheet; }

    // The rows as shown, section 0 then section 1.
    QList<PlaylistsRow> rows() const;
    // The rectangle of a row in the table's viewport; empty when not shown.
    QRect rowRect(const PlaylistsRow& row) const;

    // What a click on the row does (open, rename, new playlist).
    void selectRow(const PlaylistsRow& row);
    // Trash on a playlist row: delete, asking first when it holds songs.
    void deletePlaylistRow(const PlaylistsRow& row);
    // A dragged playlist dropped on the row at `to` (in section 1); a drop on the
    // new-playlist row lands on the last playlist, a drop in section 0 goes nowhere.
    void movePlaylist(int from, int to);
    // Records a viewed song: first in "last viewed" unless it is in the trash.
    void addSongTitleToLastViewedArray(const QString& title);

Q_SIGNALS:
    // A list was opened: the library's own (automatic set) or a user playlist by name.
    void listOpened(std::optional<ui::library::AutomaticList> automatic, const QString& name);
    // The library changed here.
    void libraryEdited();
    // Edit mode began or ended.
    void editingChanged(bool editing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<PlaylistsRow> rowAt(const QModelIndex& index) const;
    void deleteOnly(const QString& name);
    // Whether the song screen shows a song the playlist holds.
    bool showsSongOf(const QString& name) const;
    void deleteWithSongs(const QString& name);
    void edited();

    ::library::SongBook& m_book;
    const foundation::Localization& m_strings;
    platform::Scheduler& m_scheduler;
    std::unique_ptr<PlaylistsModel> m_model;
    QTreeView* m_table = nullptr;
    // The table's viewport, kept: a filter never asks a part that may be going.
    QWidget* m_viewport = nullptr;
    QTextEdit* m_footer = nullptr;
    QAction* m_edit = nullptr;
    RowMenus* m_menus = nullptr;
    QPointer<platform::ActionSheet> m_sheet;
    SongDisplay* m_display = nullptr;
    bool m_editing = false;
    // The drag that moves a playlist row in edit mode.
    RowDrag m_rowDrag;
};

}  // namespace ui::library
