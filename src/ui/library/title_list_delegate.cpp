#include "ui/library/title_list_delegate.h"

#include <QPainter>

#include "ui/kit/style_kit.h"
#include "ui/kit/table_section_header_view.h"
#include "ui/kit/table_view_cell.h"
#include "ui/library/song_list_model.h"

namespace ui::library {
namespace {

bool isSection(const QModelIndex& index) {
    return !SongListModel::positionOf(index).has_value();
}

QString headerText(const QModelIndex& index) {
    return index.data(Qt::DisplayRole).toString();
}

std::unique_ptr<kit::TableViewCellDelegate> rowDelegate(kit::CellStyle rows) {
    // A value-1 row is the standard row, whose count keeps the system font; the song
    // rows are the library's swipe rows.
    if (rows == kit::CellStyle::Value1) {
        return std::make_unique<kit::TableViewCellDelegate>(rows);
    }
    return std::make_unique<kit::SwipeTableViewCellDelegate>(rows);
}

}  // namespace

TitleListDelegate::TitleListDelegate(kit::CellStyle rows, QObject* parent)
    : QStyledItemDelegate(parent),
      m_rows(rowDelegate(rows)),
      m_header(std::make_unique<kit::TableSectionHeaderView>(QRect(0, 0, 320, kHeaderHeight))) {
    // The selected row is the song shown beside the list and stays selected: it is
    // filled with the kit's selected-row colour, its texts in the foreground colour.
    using kit::StyleKit;
    m_rows->setSelectedLook(StyleKit::glassTableViewSeparatorColor(), StyleKit::foregroundColor(),
                            StyleKit::foregroundColor());
}

TitleListDelegate::~TitleListDelegate() = default;

QSize TitleListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    if (!isSection(index)) {
        return {option.rect.width(), kRowHeight};
    }
    return {option.rect.width(), headerText(index).isEmpty() ? 0 : kHeaderHeight};
}

void TitleListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    if (!isSection(index)) {
        m_rows->paint(painter, option, index);
        return;
    }
    const QString text = headerText(index);
    if (text.isEmpty() || option.rect.height() <= 0) {
        return;
    }
    // The header is a widget of the kit: lay it out at the band's size and draw it.
    m_header->resize(option.rect.size());
    m_header->textLabel()->setText(text);
    painter->save();
    painter->translate(option.rect.topLeft());
    m_header->render(painter, QPoint(), QRegion(),
                     QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter->restore();
}

}  // namespace ui::library
