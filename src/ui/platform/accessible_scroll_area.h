#pragma once

#include <QAccessibleWidget>
#include <QList>

class QAbstractScrollArea;
class QWidget;

namespace ui::platform {

// A scroll area in the accessibility tree: its viewport, then the scroll bars and the
// corner widget while they are on screen. A screen reader asks for a child by an index
// from a count it read earlier; a scroll bar may have hidden since (a shorter chart
// opened), so an index past the end answers no child instead of reading past the list.
class ScrollAreaAccessible final : public QAccessibleWidget {
public:
    explicit ScrollAreaAccessible(QAbstractScrollArea* area);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QList<QWidget*> shownChildren() const;
};

}  // namespace ui::platform
