#include "ui/library/song_tree_view.h"

#include <QAbstractItemModel>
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

}  // namespace ui::library
