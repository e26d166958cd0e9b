#pragma once

#include <memory>
#include <optional>

#include "model/song.h"
#include "ui/library/songs_data_source.h"
#include "ui/platform/screen.h"

class QTreeView;

namespace ui::library {

class IndexedSongsDataSource;
class RowMenus;
class SongListModel;
class TitleListDelegate;

// The songs of one composer or one style (pushed from the composer or styles list),
// titled after the list. It holds its source, which the song screen pages through
// while the screen lives. Tapping a song reports a copy of it with the source; each
// row has the row menus (Trash, More).
class SongsTableView final : public platform::Screen {
    Q_OBJECT
public:
    SongsTableView(std::shared_ptr<IndexedSongsDataSource> source, const QString& trashTitle,
                   const QString& moreTitle, QWidget* parent = nullptr);
    ~SongsTableView() override;

    IndexedSongsDataSource& dataSource() const { return *m_source; }
    QTreeView& table() const { return *m_table; }
    RowMenus& rowMenus() const { return *m_menus; }

    // Rereads the library.
    void reload();
    void selectRow(int row);
    // A row to open once the screen is on screen (the song the editor just made).
    void setIndexPathSong(int row) { m_pendingRow = row; }
    // Marks the row of `title` as the one shown beside the list (also after the list
    // is read again) and brings it into view.
    void markSong(const QString& title);

Q_SIGNALS:
    void songOpened(const model::Song& song, ui::library::SongsDataSource* list);
    void trashRequested(const model::Song& song, bool byKey);
    void moreRequested(const model::Song& song, QWidget* view, const QRect& rowRect);

private:
    std::optional<model::Song> songAt(const QModelIndex& index) const;

    std::shared_ptr<IndexedSongsDataSource> m_source;
    std::unique_ptr<SongListModel> m_model;
    std::unique_ptr<TitleListDelegate> m_delegate;
    QTreeView* m_table = nullptr;
    RowMenus* m_menus = nullptr;
    std::optional<int> m_pendingRow;
    QString m_shownTitle;
};

}  // namespace ui::library
