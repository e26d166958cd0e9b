#pragma once

#include <QStyledItemDelegate>

#include <memory>

namespace ui::kit {
class SwipeTableViewCellDelegate;
class TableSectionHeaderView;
}  // namespace ui::kit

namespace ui::library {

// Draws the items of a SongListModel in a tree view: a section item as the kit's
// section header (22 high; no height for an untitled section, the search entry and
// the search results), a row item as the kit's subtitle row (44 high), the selected
// one plainly marked.
class TitleListDelegate final : public QStyledItemDelegate {
public:
    static constexpr int kRowHeight = 44;
    static constexpr int kHeaderHeight = 22;

    explicit TitleListDelegate(QObject* parent = nullptr);
    ~TitleListDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::unique_ptr<kit::SwipeTableViewCellDelegate> m_rows;
    std::unique_ptr<kit::TableSectionHeaderView> m_header;
};

}  // namespace ui::library
