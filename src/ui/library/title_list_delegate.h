#pragma once

#include <QStyledItemDelegate>

#include <memory>

#include "ui/kit/table_view_cell.h"

namespace ui::kit {
class TableSectionHeaderView;
}  // namespace ui::kit

namespace ui::library {

// Draws the items of a SongListModel in a tree view: a section item as the kit's
// section header (22 high; no height for an untitled section, the search entry and
// the search results), a row item as the kit's row (44 high) in the given layout, the
// selected one plainly marked. Song rows are subtitle rows (title over composer); the
// composer and style lists' rows are value-1 rows (the name, its song count at the right).
class TitleListDelegate final : public QStyledItemDelegate {
public:
    static constexpr int kRowHeight = 44;
    static constexpr int kHeaderHeight = 22;

    explicit TitleListDelegate(kit::CellStyle rows = kit::CellStyle::Subtitle,
                               QObject* parent = nullptr);
    ~TitleListDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::unique_ptr<kit::TableViewCellDelegate> m_rows;
    std::unique_ptr<kit::TableSectionHeaderView> m_header;
};

}  // namespace ui::library
