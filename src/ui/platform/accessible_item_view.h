#pragma once

class QAbstractItemView;
class QAccessibleInterface;

namespace ui::platform {

// An item view (a list, a table, a tree) in the accessibility tree: Qt's own interface
// and cells, except that a cell of a view that is not on screen is not visible either.
// Qt's cells judge that from the view's rect alone, so the rows of a list on a tab not
// shown kept saying they were showing: a screen reader read them, and a search by
// name met them. nullptr while Qt's own interface for the view is being made.
QAccessibleInterface* itemViewAccessible(QAbstractItemView* view);

}  // namespace ui::platform
