/*
 * Watches an item view and its viewport for swipes, clicks and keys, shows the buttons or the
 * context menu, and reports the choice by signals; the rows themselves are left to the receiver.
 * Mouse drags and wheel swipes both lead to openMenu(), and closeMenu() is where the panel and its
 * pointers are given up. The open and the pressed row are persistent indexes, so they follow their
 * rows when the model inserts or removes others.
 */
#include "ui/library/row_menus.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "ui/kit/style_kit.h"
#include "ui/platform/keyboard_return.h"

namespace ui::library {
namespace {

// The buttons' width: the longer title and a padding of 25 on each side.
constexpr int kTitlePaddingPx = 25;

QPushButton* menuButton(const QString& title, const QString& color, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setFlat(true);
    // The keyboard stays with the view, where the filter listens for Delete and Escape.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(title);
    // The buttons take the row's whole height.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; }").arg(color));
    return button;
}

}  // namespace

RowMenus::RowMenus(QAbstractItemView& view, std::function<bool(const QModelIndex&)> hasMenu,
                   QString trashTitle, QString moreTitle)
    : QObject(&view),
      m_view(view),
      m_hasMenu(std::move(hasMenu)),
      m_trashTitle(std::move(trashTitle)),
      m_moreTitle(std::move(moreTitle)) {
    // Mouse, wheel and resize events arrive at the viewport, key presses at the view itself, so
    // both are watched.
    m_view.viewport()->installEventFilter(this);
    m_view.installEventFilter(this);
    // The panel does not move with the rows; left open, it would stand on another row after a
    // scroll.
    connect(m_view.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { closeMenu(); });
}

// The view keeps its filters as guarded pointers: nothing to take back here, and the
// view may be half gone already (the menus are its child).
RowMenus::~RowMenus() = default;

void RowMenus::setTrashTitle(const QString& title) {
    m_trashTitle = title;
    // With no panel up, only the stored title changes, and the next menu is built with it.
    if (m_trash) {
        m_trash->setText(title);
        m_trash->setAccessibleName(title);
    }
}

bool RowMenus::offersMenu(const QModelIndex& row) const {
    // The order matters: `hasMenu` is never asked about an invalid index, and an unset `blocked`
    // is not called, as an empty std::function would throw.
    return row.isValid() && !(m_blocked && m_blocked()) && m_hasMenu(row);
}

void RowMenus::openMenu(const QModelIndex& row) {
    closeMenu();
    if (!offersMenu(row)) {
        return;
    }
    m_open = row;
    // Beside the table, not inside its viewport: a screen reader lists the table's
    // cells only, and would never find buttons placed among them.
    QWidget* host = m_view.parentWidget() ? m_view.parentWidget() : m_view.viewport();
    auto* panel = new QWidget(host);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!m_moreTitle.isEmpty()) {
        m_more = menuButton(m_moreTitle, QStringLiteral("#a6a6a6"), panel);
        layout->addWidget(m_more);
        connect(m_more, &QPushButton::clicked, this, [this] {
            // The row and its rectangle are taken before closeMenu() clears m_open, and the signal
            // goes out last, so receivers find the menu closed.
            const QModelIndex row = m_open;
            const QRect rect = m_view.visualRect(row);
            closeMenu();
            Q_EMIT moreRequested(row, rect);
        });
    }
    m_trash = menuButton(m_trashTitle, QStringLiteral("#ff3b30"), panel);
    layout->addWidget(m_trash);
    connect(m_trash, &QPushButton::clicked, this, [this] {
        const QModelIndex row = m_open;
        closeMenu();
        Q_EMIT trashRequested(row);
    });
    // placeButtons() reads m_open, m_panel and the buttons, so it runs once all are set, and
    // before the panel is first shown.
    m_panel = panel;
    placeButtons();
    panel->show();
}

void RowMenus::placeButtons() {
    if (!m_panel || !m_open.isValid()) {
        return;
    }
    const QRect row = m_view.visualRect(m_open);
    const QFontMetrics metrics(m_trash->font());
    const QString longer = m_moreTitle.size() >= m_trashTitle.size() ? m_moreTitle : m_trashTitle;
    int width = metrics.horizontalAdvance(longer) + 2 * kTitlePaddingPx;
    // Each button gets at most half the viewport less 10, so two of them leave at least 20 pixels
    // of the row uncovered. In a viewport 300 wide, a title of 60 gives 110 a button and the pair
    // starts at x 80; a title of 120 is cut from 170 to 140 and the pair starts at x 20.
    width = std::min(width, std::max(0, m_view.viewport()->width() / 2 - 10));
    const int buttons = m_more ? 2 : 1;
    // The buttons stand on the row and leave its bottom separator showing.
    const int height = std::max(0, row.height() - 1);
    QWidget* viewport = m_view.viewport();
    // Kept inside the viewport: a row half out of view does not cover what is beside.
    const QRect inViewport =
        QRect(viewport->width() - buttons * width, row.top(), buttons * width, height) &
        viewport->rect();
    // setGeometry() takes the parent's coordinates. The host is either the viewport itself or the
    // view's parent, an ancestor of the viewport, as mapTo() requires.
    const QWidget* host = m_panel->parentWidget();
    m_panel->setGeometry(
        host == viewport ? inViewport
                         : QRect(viewport->mapTo(host, inViewport.topLeft()), inViewport.size()));
    m_panel->raise();
}

void RowMenus::closeMenu() {
    m_open = QPersistentModelIndex();
    if (m_panel) {
        // The call may come from a click on one of the panel's own buttons, which must outlive its
        // signal: the panel is hidden now and deleted later.
        m_panel->deleteLater();
        m_panel->hide();
    }
    m_panel = nullptr;
    m_trash = nullptr;
    m_more = nullptr;
}

void RowMenus::showContextMenu(const QModelIndex& row, const QPoint& globalPos) {
    if (!offersMenu(row)) {
        return;
    }
    closeMenu();
    QMenu menu(&m_view);
    // Named for its row, as the swipe's buttons stand on it.
    menu.setAccessibleName(row.data(Qt::DisplayRole).toString());
    // exec() runs an event loop of its own, in which the model may change; a plain index could go
    // stale before an action is chosen.
    const QPersistentModelIndex at(row);
    menu.addAction(m_trashTitle, this, [this, at] { Q_EMIT trashRequested(at); });
    if (!m_moreTitle.isEmpty()) {
        menu.addAction(m_moreTitle, this,
                       [this, at] { Q_EMIT moreRequested(at, m_view.visualRect(at)); });
    }
    platform::returnKeyboardOnClose(menu, &m_view);
    menu.exec(globalPos);
}

bool RowMenus::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_view) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Keys act on the current row, which need not be the open one. Backspace counts too,
            // being what the delete key of a Mac keyboard sends. Where no menu is offered the key
            // goes on to the view.
            if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) &&
                offersMenu(m_view.currentIndex())) {
                closeMenu();
                Q_EMIT trashRequested(m_view.currentIndex(), true);
                return true;
            }
            // Taken only while a menu is open; otherwise Escape keeps its usual meaning for the
            // view.
            if (key->key() == Qt::Key_Escape && isOpen()) {
                closeMenu();
                return true;
            }
        }
        return false;
    }
    switch (event->type()) {
        case QEvent::ContextMenu: {
            const auto* menu = static_cast<QContextMenuEvent*>(event);
            showContextMenu(m_view.indexAt(menu->pos()), menu->globalPos());
            return true;
        }
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint point = mouse->position().toPoint();
            if (isOpen()) {
                // A click outside the open buttons only closes the menu.
                const QWidget* host = m_panel ? m_panel->parentWidget() : nullptr;
                // The click is in viewport coordinates and the panel's geometry in its host's, so
                // the point is mapped before they are compared.
                const QPoint at = host ? m_view.viewport()->mapTo(host, point) : point;
                if (!(m_panel && m_panel->geometry().contains(at))) {
                    closeMenu();
                    return true;
                }
                return false;
            }
            // Only remembered here; the view still gets the press and can treat it as a click.
            m_pressed = m_view.indexAt(point);
            m_pressPoint = point;
            m_dragging = false;
            return false;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (!(mouse->buttons() & Qt::LeftButton) || !m_pressed.isValid()) {
                return false;
            }
            const QPoint moved = mouse->position().toPoint() - m_pressPoint;
            // A drag starts beyond 8 pixels to the left, and only when more sideways than up or
            // down: (-9, 3) starts one, (-9, 12) does not. From then on the view no longer gets
            // the moves.
            if (!m_dragging && std::abs(moved.x()) > std::abs(moved.y()) && moved.x() < -8) {
                m_dragging = true;
            }
            if (m_dragging && moved.x() <= -kOpenDistancePx && offersMenu(m_pressed)) {
                const QModelIndex row = m_pressed;
                // Cleared so that later moves of the same press cannot open the row again.
                // m_dragging stays set, so the release is still kept from the view.
                m_pressed = QPersistentModelIndex();
                openMenu(row);
            }
            return m_dragging;
        }
        case QEvent::MouseButtonRelease: {
            const bool dragged = m_dragging;
            m_dragging = false;
            m_pressed = QPersistentModelIndex();
            // A drag is no click: the row is not opened.
            return dragged || isOpen();
        }
        case QEvent::Wheel: {
            const auto* wheel = static_cast<QWheelEvent*>(event);
            // Without a pixel distance, the angle in eighths of a degree is turned into degrees
            // and used as if pixels: a notch of 120 counts 15, so the third sideways notch (45)
            // passes the opening distance.
            const QPoint delta =
                wheel->pixelDelta().isNull() ? wheel->angleDelta() / 8 : wheel->pixelDelta();
            // Mainly vertical scrolling belongs to the view and ends the swipe being added up.
            if (std::abs(delta.x()) <= std::abs(delta.y())) {
                m_wheelX = 0;
                return false;
            }
            const QModelIndex row = m_view.indexAt(wheel->position().toPoint());
            // A swipe comes as many small events, so they are summed. The sum restarts at each
            // opening or closing, and closing takes the full distance back to the right.
            m_wheelX += delta.x();
            if (m_wheelX <= -kOpenDistancePx && !isOpen()) {
                m_wheelX = 0;
                openMenu(row);
            } else if (m_wheelX >= kOpenDistancePx && isOpen()) {
                m_wheelX = 0;
                closeMenu();
            }
            return true;
        }
        case QEvent::Resize:
            // The buttons hang on the viewport's right edge, so a new width means a new place.
            placeButtons();
            return false;
        default:
            return false;
    }
}

}  // namespace ui::library
