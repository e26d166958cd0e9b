/*
 * Lays out child widgets in a line from one fractional position, m_offset, counted in items. Keys,
 * wheel, drags and scrollToItemAtIndex() all end in setOffset(), which moves the views and reports
 * a new current item. An animated scroll calls setOffset() from its steps, so whatever takes over
 * the position first stops m_run. The views come from the source in reloadData() and belong to the
 * carousel as its children.
 */
#include "ui/chords/carousel.h"

#include "ui/chords/chord_accessibility.h"
#include "ui/platform/animator.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ui::chords {
namespace {

constexpr qint64 kScrollMs = 300;

}  // namespace

Carousel::Carousel(Direction direction, platform::Animator& animator, QWidget* parent)
    : QWidget(parent), m_direction(direction), m_animator(animator) {
    installChordAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

Carousel::~Carousel() {
    // The animation step captures this, so it must not run once the carousel is gone.
    m_animator.stop(m_run);
}

// Views already made stay until the next reloadData(); with an empty source that reload leaves no
// items.
void Carousel::setSource(Source source) {
    m_source = std::move(source);
}

double Carousel::spacing() const {
    const double value = m_source.itemSpacing ? m_source.itemSpacing() : 0;
    // A missing, zero or negative spacing becomes 1, since mouseMoveEvent() divides by it.
    return value > 0 ? value : 1;
}

void Carousel::reloadData() {
    m_animator.stop(m_run);
    // A view deleted elsewhere reads as null here, and deleting null does nothing.
    for (const QPointer<QWidget>& item : m_items)
        delete item.data();
    m_items.clear();
    const int count = m_source.numberOfItems ? std::max(m_source.numberOfItems(), 0) : 0;
    for (int i = 0; i < count && m_source.viewForItem; ++i) {
        QWidget* view = m_source.viewForItem(i, this);
        // A null view takes no slot: if index 1 of 3 gives null, the third view becomes item 1.
        if (!view)
            continue;
        view->setParent(this);
        // Presses on an item fall through to the carousel, which needs them to start a drag.
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        view->show();
        m_items.append(view);
    }
    // The position survives a reload where it can: offset 4 with 3 new items becomes 2, and with
    // none 0.
    m_offset = std::clamp(m_offset, 0.0, std::max(numberOfItems() - 1.0, 0.0));
    // Makes layoutItems() report the current item even if its index is unchanged, as its view is
    // new.
    m_lastCurrent = -1;
    layoutItems();
}

QList<QWidget*> Carousel::itemViews() const {
    QList<QWidget*> out;
    for (const QPointer<QWidget>& item : m_items)
        if (item)
            out.append(item.data());
    return out;
}

int Carousel::currentItemIndex() const {
    if (m_items.isEmpty())
        return -1;
    // Rounds to the nearest item, halves upward: 1.5 gives 2. The clamp covers a drag past the
    // ends.
    return std::clamp(static_cast<int>(std::lround(m_offset)), 0, numberOfItems() - 1);
}

void Carousel::scrollToItemAtIndex(int index, bool animated) {
    m_animator.stop(m_run);
    const double to =
        std::clamp(static_cast<double>(index), 0.0, std::max(numberOfItems() - 1.0, 0.0));
    // Remembered so that a key press during the run can step on from the goal.
    m_target = static_cast<int>(to);
    if (!animated) {
        setOffset(to);
        return;
    }
    const double from = m_offset;
    m_run = m_animator.animate(
        kScrollMs, this, [this, from, to](double p) { setOffset(from + (to - from) * p); }, {},
        QEasingCurve::OutCubic);
}

void Carousel::setOffset(double offset) {
    m_offset = offset;
    layoutItems();
}

void Carousel::layoutItems() {
    const double step = spacing();
    const QPointF centre(width() / 2.0, height() / 2.0);
    const QList<QWidget*> views = itemViews();
    for (int i = 0; i < views.size(); ++i) {
        QWidget* view = views[i];
        // With spacing 100 and offset 1.5, item 2 lies 50 pixels past the centre and item 1 lies
        // 50 before it.
        const double along = (i - m_offset) * step;
        const QPointF at = m_direction == Direction::Across ? centre + QPointF(along, 0)
                                                            : centre + QPointF(0, along);
        view->move(static_cast<int>(std::floor(at.x() - view->width() / 2.0)),
                   static_cast<int>(std::floor(at.y() - view->height() / 2.0)));
    }
    const int current = currentItemIndex();
    if (current != m_lastCurrent) {
        // Stored before the signal, so a slot that causes another layout does not get the same
        // index twice. A scroll reports items as it passes them.
        m_lastCurrent = current;
        if (current >= 0) {
            Q_EMIT currentItemIndexChanged(current);
            QAccessibleValueChangeEvent event(this, current);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void Carousel::keyPressEvent(QKeyEvent* event) {
    const bool across = m_direction == Direction::Across;
    const int back = across ? Qt::Key_Left : Qt::Key_Up;
    const int forward = across ? Qt::Key_Right : Qt::Key_Down;
    if (event->key() == back || event->key() == forward) {
        const int step = event->key() == forward ? 1 : -1;
        // A press while the line moves goes on from where it is going.
        const int from = m_animator.isRunning(m_run) ? m_target : currentItemIndex();
        scrollToItemAtIndex(from + step, true);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End) {
        scrollToItemAtIndex(event->key() == Qt::Key_Home ? 0 : numberOfItems() - 1, true);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Carousel::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // The axis with the larger movement counts, vertical on a tie. Each event moves one item
    // whatever its size, and a negative amount goes forward.
    const int amount = std::abs(delta.y()) >= std::abs(delta.x()) ? delta.y() : delta.x();
    if (amount == 0)
        return;
    scrollToItemAtIndex(currentItemIndex() + (amount < 0 ? 1 : -1), true);
    event->accept();
}

void Carousel::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    m_animator.stop(m_run);
    m_dragFrom = event->position();
    m_dragStartOffset = m_offset;
    event->accept();
}

void Carousel::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragFrom)
        return;
    const QPointF moved = event->position() - *m_dragFrom;
    const double along = m_direction == Direction::Across ? moved.x() : moved.y();
    // Measured from the press, so rounding does not build up: start 2, spacing 100, 50 pixels
    // right gives 1.5. The 0.4 of overshoot stays below half an item, so the end item remains
    // current.
    setOffset(std::clamp(m_dragStartOffset - along / spacing(), -0.4, numberOfItems() - 0.6));
}

void Carousel::mouseReleaseEvent(QMouseEvent*) {
    if (!m_dragFrom)
        return;
    m_dragFrom.reset();
    // Settles on the nearest item, also after a press without movement that halted a scroll
    // midway.
    scrollToItemAtIndex(currentItemIndex(), true);
}

void Carousel::resizeEvent(QResizeEvent*) {
    layoutItems();
}

}  // namespace ui::chords
