#pragma once

#include <QModelIndex>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "model/song.h"
#include "ui/kit/table_view_cell.h"
#include "ui/library/songs_data_source.h"

class QLineEdit;
class QLabel;
class QToolButton;
class QTreeView;

namespace foundation {
class Localization;
}
namespace ui::kit {
class TableSectionHeaderView;
}

namespace ui::library {

class SectionIndexBar;
class SongListModel;
class TitleListDelegate;
class RootListSource;

// A root screen of the songs tab (the title list, the composer list, the styles
// list): the bar with the sort and new-song buttons, the search field when the list
// has a search, and the rows in sections with the section index on the right.
// Tapping a row reports its position (rowSelected); a row with a song also reports a
// copy of it, and this list as its song list (songOpened).
class TitleListView final : public QWidget {
    Q_OBJECT
public:
    // `source` and `strings` must outlive the view. `titleKey` names the bar's title;
    // `rows` is the rows' layout (a composer or style with its count: Value1).
    TitleListView(RootListSource& source, const foundation::Localization& strings,
                  const QString& titleKey = QStringLiteral("SONGS"),
                  kit::CellStyle rows = kit::CellStyle::Subtitle, QWidget* parent = nullptr);
    ~TitleListView() override;

    // Rereads the library: a search's results, the rows, the sections and the index.
    void reload();
    // Section index entry: 0 scrolls to the very top (the search field shows), any
    // other selects its section.
    void selectIndexEntry(int entry);
    // What a tap on the row does.
    void selectRow(TablePosition position);

    // The section whose band holds the top of the list's viewport; none when empty.
    std::optional<int> topSection() const;
    bool sectionIndexShown() const;

    QLineEdit& searchField() const { return *m_searchField; }
    QTreeView& table() const { return *m_table; }
    RootListSource& source() const { return m_source; }
    // Marks the row as the one shown beside the list; none clears the mark.
    void markRow(std::optional<TablePosition> position);
    // The song shown beside the list: the row that stands for it stays marked, also
    // when the list is read again. `scroll`: the list also brings the row to its
    // middle (the editor has just saved the song).
    void showSong(const model::Song& song, bool scroll);
    SectionIndexBar& sectionIndex() const { return *m_index; }
    // The header of the topmost section, kept at the top of the list while its rows
    // scroll under it (hidden when that section's own header shows at the top).
    kit::TableSectionHeaderView& pinnedHeader() const { return *m_pinned; }
    // The line shown over the list while the library has no songs.
    QLabel& emptyHint() const { return *m_emptyHint; }
    QToolButton& sortButton() const { return *m_sortButton; }
    QToolButton& newSongButton() const { return *m_newSongButton; }

Q_SIGNALS:
    // A row was tapped (or opened with Return).
    void rowSelected(ui::library::TablePosition position);
    // A song was tapped: a copy of it, and this list as its song list (which outlives
    // the view).
    void songOpened(const model::Song& song, ui::library::SongsDataSource* list);
    // The sort sheet's choice, by mode ("__TITLE__" 1, ...).
    void sortChosen(int mode);
    void newSongRequested();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBar();
    void buildTable();
    // The rows, the sections and the index from the source as it stands.
    void refreshRows();
    void searchTextChanged(const QString& text);
    void searchEditingEnded();
    void cancelSearch();
    void setBarButtonsEnabled(bool enabled);
    void showSortChoices();
    void scrollToRememberedRow();
    void updatePinnedHeader();
    // The item of a position; invalid when the list has no such row.
    QModelIndex indexOf(std::optional<TablePosition> position) const;
    // Marks the row, current and selected, where the list stands.
    void makeCurrent(const QModelIndex& row);
    int rowCount() const;
    void placeEmptyHint();

    RootListSource& m_source;
    const foundation::Localization& m_strings;
    std::unique_ptr<SongListModel> m_model;
    std::unique_ptr<TitleListDelegate> m_delegate;
    // Children, owned through Qt's parent.
    QLabel* m_title = nullptr;
    QToolButton* m_sortButton = nullptr;
    QToolButton* m_newSongButton = nullptr;
    QLineEdit* m_searchField = nullptr;
    QTreeView* m_table = nullptr;
    // The table's viewport, kept: a filter never asks a part that may be going.
    QWidget* m_viewport = nullptr;
    SectionIndexBar* m_index = nullptr;
    kit::TableSectionHeaderView* m_pinned = nullptr;
    // Over an empty list (no songs, no search): how to add or restore songs.
    QLabel* m_emptyHint = nullptr;
    // The song the marked row stands for.
    std::optional<model::Song> m_shown;
};

}  // namespace ui::library
