#pragma once

#include <QList>
#include <QModelIndex>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <optional>

namespace ui::library {

// The tree view of the song lists (a SongListModel drawn by TitleListDelegate).
// QTreeView takes the height of the model's first item as its guess of every row's
// when it scrolls, and scrolls nothing at all when that is 0: the lists begin with
// an empty section (the search entry, or the untitled heading of a flat list) that is
// 0 high, so a wheel turn or a jump from the section index left the old picture on
// screen while the rows under it (their clicks, the accessibility tree) had moved.
// This view guesses from the first item shown with a height.
//
// The model's items keep their heights while it is not reset (a row's and a header's
// height never follow their texts): a change of texts only redraws, where the base views
// would measure and place every changed item again (all ten thousand, after
// SongListModel::update).
//
// Each layout measures every row. Off screen the view lays out nothing: the layouts its
// building, its style's change as it joins the window and its expanded sections would
// each ask for come to one, when it shows (as QTreeView's own delayed layout waits).
//
// Measuring a row builds the view's item options (its font, palette, locale and style
// hints) afresh, which cost most of the measuring: within one update of the geometry
// they cannot change, so they are built once for all its rows.
class SongTreeView final : public QTreeView {
public:
    explicit SongTreeView(QWidget* parent = nullptr);

    int sizeHintForRow(int row) const override;
    void doItemsLayout() override;

protected:
    void updateGeometries() override;
    void initViewItemOption(QStyleOptionViewItem* option) const override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    int m_geometryUpdates = 0;
    mutable std::optional<QStyleOptionViewItem> m_itemOption;
};

}  // namespace ui::library
