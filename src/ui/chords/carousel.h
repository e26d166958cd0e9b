#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace ui::platform {
class Animator;
}

namespace ui::chords {

// A linear carousel: items in one line (across or down), `itemSpacing` apart along it,
// the current item centred. Every reload asks its source for a new view of each item.
// The arrow keys along its line, the wheel and a drag move it item by item.
class Carousel final : public QWidget {
    Q_OBJECT
public:
    enum class Direction { Across, Down };

    // What the carousel asks of its screen.
    struct Source {
        std::function<int()> numberOfItems;
        // A new view for item `index`, made a child of `parent`.
        std::function<QWidget*(int index, QWidget* parent)> viewForItem;
        std::function<double()> itemSpacing;
    };

    Carousel(Direction direction, platform::Animator& animator, QWidget* parent = nullptr);
    ~Carousel() override;

    // Detaches from the source, too (a screen going away does so).
    void setSource(Source source);
    Direction direction() const { return m_direction; }

    // Drops every item view and asks the source again.
    void reloadData();
    int numberOfItems() const { return static_cast<int>(m_items.size()); }
    // The item views, in item order.
    QList<QWidget*> itemViews() const;
    int currentItemIndex() const;
    // Centres item `index` (kept within the items), moving there over 0.3 s when animated.
    void scrollToItemAtIndex(int index, bool animated);
    // Where the line stands, in items from the first (0: the first item centred).
    double scrollOffset() const { return m_offset; }

Q_SIGNALS:
    void currentItemIndexChanged(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setOffset(double offset);
    void layoutItems();
    double spacing() const;

    Direction m_direction;
    platform::Animator& m_animator;
    Source m_source;
    QList<QPointer<QWidget>> m_items;
    double m_offset = 0;
    quint64 m_run = 0;
    int m_target = 0;
    int m_lastCurrent = -1;
    std::optional<QPointF> m_dragFrom;
    double m_dragStartOffset = 0;
};

}  // namespace ui::chords
