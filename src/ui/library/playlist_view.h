#pragma once

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

#include "model/song.h"
#include "ui/library/playlist_data_source.h"
#include "ui/library/row_drag.h"
#include "ui/library/song_display.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/alert.h"
#include "ui/platform/animator.h"
#include "ui/platform/screen.h"

class QAction;
class QLineEdit;
class QTextEdit;
class QToolButton;
class QTreeView;

namespace ui::platform {
class Scheduler;
class ShareEnvironment;
}  // namespace ui::platform

namespace ui::library {

class RowMenus;
class SongListModel;
class TitleListDelegate;

// One list of the Playlists tab, over its data source (kept alive by whoever made
// it). A user playlist has a search field, Edit (rows dragged up or down move; Trash
// on a row removes it, or also trashes the song when the remove/trash switch says so)
// and the sort and share buttons; a "last" list has Clear All; the trash has Empty
// Trash and Restore All, and a click on a trashed song offers to restore it. Every
// change is followed by a save request.
class PlaylistView final : public platform::Screen {
    Q_OBJECT
public:
    PlaylistView(std::shared_ptr<PlaylistDataSource> source, ListServices services,
                 platform::Scheduler& scheduler, QWidget* parent = nullptr);
    ~PlaylistView() override;

    void setSongDisplay(SongDisplay* display) { m_display = display; }
    void setShareEnvironment(platform::ShareEnvironment* environment) {
        m_shareEnvironment = environment;
    }

    PlaylistDataSource& dataSource() const { return *m_source; }
    QTreeView& table() const { return *m_table; }
    QLineEdit& searchField() const { return *m_search; }
    RowMenus& rowMenus() const { return *m_menus; }
    QAction* editAction() const { return m_edit; }
    // The toolbar's buttons of this kind of list (null for the others).
    QToolButton* sortButton() const { return m_sortButton; }
    QToolButton* shareButton() const { return m_shareButton; }
    QToolButton* clearAllButton() const { return m_clearAll; }
    QToolButton* emptyTrashButton() const { return m_emptyTrash; }
    QToolButton* restoreAllButton() const { return m_restoreAll; }
    // The remove/trash switch's two halves.
    QToolButton* removeSegment() const { return m_removeSegment; }
    QToolButton* trashSegment() const { return m_trashSegment; }
    QTextEdit* footer() const { return m_footer; }
    platform::ActionSheet* actionSheet() const { return m_sheet; }
    platform::Alert* alert() const { return m_alert; }

    bool isEditing() const { return m_editing; }
    void setEditing(bool editing);
    // Rereads the list.
    void reload();
    void selectRow(int row);
    // A row dragged onto the row at `to` (user playlists in edit mode).
    void moveRow(int from, int to);
    void removeRow(int row);
    // The remove/trash switch: true = removed songs go to the trash as well.
    void setRemovedSongsGoToTrash(bool toTrash);

    // The toolbar's actions (each does nothing on an empty list).
    void sortPlaylistButtonPressed();
    void sortAlphabetically();
    void sortRandomly();
    void sharePlaylistButtonPressed();
    // The playlist's page in the temporary folder; none when it could not be written.
    std::optional<QString> sharePlaylistPage();
    void postToForums();
    void clearList();
    void emptyTrash();
    void restoreAll();
    // The trash's "__RESTORE__" for one song.
    void restoreSong(const model::Song& song);

Q_SIGNALS:
    void songOpened(const model::Song& song, ui::library::SongsDataSource* list,
                    ui::library::ListKind kind);
    // The forum code is on the clipboard: the forum browser is wanted.
    void forumShareRequested();
    void libraryEdited();
    // Edit mode began or ended.
    void editingChanged(bool editing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar();
    // A user playlist's toolbar: sort and share, or in edit mode the switch alone.
    void setUserToolbar(bool editing);
    void showToolbar();
    void applyChange(TableChange change, int row);
    void searchTextChanged(const QString& text);
    void showSheet(platform::ActionSheet* sheet, QWidget* anchor);
    bool isEmpty() const;
    void edited();
    std::optional<int> rowOf(const QModelIndex& index) const;
    void runTrashWork(bool empty);

    std::shared_ptr<PlaylistDataSource> m_source;
    ListServices m_services;
    platform::Scheduler& m_scheduler;
    // Dims the search field in edit mode, on the scheduler's clock.
    platform::Animator m_fader{m_scheduler};
    SongDisplay* m_display = nullptr;
    platform::ShareEnvironment* m_shareEnvironment = nullptr;
    std::unique_ptr<SongListModel> m_model;
    std::unique_ptr<TitleListDelegate> m_delegate;
    QLineEdit* m_search = nullptr;
    QTreeView* m_table = nullptr;
    // The table's viewport, kept: a filter never asks a part that may be going.
    QWidget* m_viewport = nullptr;
    QTextEdit* m_footer = nullptr;
    RowMenus* m_menus = nullptr;
    QAction* m_edit = nullptr;
    QToolButton* m_sortButton = nullptr;
    QToolButton* m_shareButton = nullptr;
    QToolButton* m_clearAll = nullptr;
    QToolButton* m_emptyTrash = nullptr;
    QToolButton* m_restoreAll = nullptr;
    QToolButton* m_removeSegment = nullptr;
    QToolButton* m_trashSegment = nullptr;
    QWidget* m_switch = nullptr;
    QPointer<platform::ActionSheet> m_sheet;
    QPointer<platform::Alert> m_alert;
    bool m_editing = false;
    RowDrag m_rowDrag;
};

}  // namespace ui::library
