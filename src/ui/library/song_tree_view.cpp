#include "ui/library/song_tree_view.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QModelIndex>

namespace ui::library {

SongTreeView::SongTreeView(QWidget* parent) : QTreeView(parent) {}

int SongTreeView::sizeHintForRow(int row) const {
    const int height = QTreeView::sizeHintForRow(row);
    if (height != 0 || model() == nullptr) {
        return height;
    }
    // The first item shown with a height: a heading, or a row of a section whose
    // heading has none (the search results).
    for (QModelIndex item = model()->index(row, 0, rootIndex()); item.isValid();
         item = indexBelow(item)) {
        if (const int found = rowHeight(item); found > 0) {
            return found;
        }
    }
    return height;
}

void SongTreeView::doItemsLayout() {
    if (!isVisible()) {
        scheduleDelayedItemsLayout();
        return;
    }
    QTreeView::doItemsLayout();
}

void SongTreeView::updateGeometries() {
    ++m_geometryUpdates;
    QTreeView::updateGeometries();
    if (--m_geometryUpdates == 0) {
        m_itemOption.reset();
    }
}

void SongTreeView::initViewItemOption(QStyleOptionViewItem* option) const {
    if (m_geometryUpdates == 0) {
        QTreeView::initViewItemOption(option);
        return;
    }
    if (!m_itemOption) {
        m_itemOption.emplace();
        QTreeView::initViewItemOption(&*m_itemOption);
    }
    *option = *m_itemOption;
}

void SongTreeView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                               const QList<int>&) {
    // The rows on screen are drawn again, and assistive technology hears of the change;
    // the base views would find each changed item's place, row by row from the top.
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::DataChanged);
        event.setFirstRow(topLeft.row());
        event.setFirstColumn(topLeft.column());
        event.setLastRow(bottomRight.row());
        event.setLastColumn(bottomRight.column());
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace ui::library
