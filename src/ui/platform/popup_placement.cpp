/*
 * Works out where popups and windows go and opens menus there. popupBounds() gives the allowed
 * area and keptInside() shifts a rectangle into it; the placement functions and the menu functions
 * build on these two. Each menu function measures the menu before opening it, because the bounds
 * depend on its size.
 */
#include "ui/platform/popup_placement.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "ui/platform/keyboard_return.h"

namespace ui::platform {
namespace {

QSize menuSize(QMenu& menu) {
    // Polishing applies the style and font, without which the size hint could be that of an
    // unstyled menu.
    menu.ensurePolished();
    return menu.sizeHint();
}

}  // namespace

QRect popupBounds(const QWidget* owner, const QSize& size) {
    const QScreen* screen = owner != nullptr && owner->screen() != nullptr
                                ? owner->screen()
                                : QGuiApplication::primaryScreen();
    const QRect free = screen != nullptr ? screen->availableGeometry() : QRect();
    if (owner == nullptr) {
        return free;
    }
    const QWidget* window = owner->window();
    const QRect inside(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect area = free.isValid() ? inside.intersected(free) : inside;
    QRect bounds = free.isValid() ? free : area;
    // Each axis is decided alone. In a window spanning x 100 to 899 a popup 200 wide keeps to 100
    // to 899, while one 900 wide gets the screen's full width; its height may still be held to the
    // window.
    if (size.width() <= area.width()) {
        bounds.setLeft(area.left());
        bounds.setRight(area.right());
    }
    if (size.height() <= area.height()) {
        bounds.setTop(area.top());
        bounds.setBottom(area.bottom());
    }
    return bounds;
}

QRect keptInside(QRect place, const QRect& bounds) {
    // Without a usable area the rectangle stays as asked.
    if (!bounds.isValid()) {
        return place;
    }
    // QRect::right() is left + width - 1, hence the + 1: in 0 to 799 a width of 200 may start at
    // 600 at most.
    place.moveLeft(std::clamp(place.left(), bounds.left(),
                              std::max(bounds.left(), bounds.right() - place.width() + 1)));
    place.moveTop(std::clamp(place.top(), bounds.top(),
                             std::max(bounds.top(), bounds.bottom() - place.height() + 1)));
    return place;
}

QPoint centredOver(const QWidget* owner, const QSize& size) {
    const QWidget* window = owner->window();
    // move() places a window's frame, so the frames are what is centred.
    const QRect frame = window->frameGeometry();
    const QRect inside(window->mapToGlobal(QPoint(0, 0)), window->size());
    // A window 800 x 600 inside and 802 x 630 with its frame adds 2 x 30, so 300 x 200 is placed
    // as 302 x 230.
    const QSize framed = size + (frame.size() - inside.size());
    QRect place(QPoint(), framed);
    place.moveCenter(frame.center());
    return keptInside(place, popupBounds(owner, framed)).topLeft();
}

QRect placementBelow(const QRect& anchor, const QSize& size, const QRect& bounds) {
    QRect place(QPoint(anchor.left(), anchor.bottom() + 1), size);
    // Goes above only if it fits there whole; otherwise keptInside() shifts it up from below,
    // perhaps over the anchor.
    if (place.bottom() > bounds.bottom() && anchor.top() - size.height() >= bounds.top()) {
        place.moveBottom(anchor.top() - 1);
    }
    return keptInside(place, bounds);
}

void popUpInside(QMenu& menu, const QWidget* owner, const QPoint& at) {
    returnKeyboardOnClose(menu, owner);
    const QSize size = menuSize(menu);
    menu.popup(keptInside(QRect(at, size), popupBounds(owner, size)).topLeft());
}

// Returns when the menu has closed, with null if nothing was chosen.
QAction* execInside(QMenu& menu, const QWidget* owner, const QPoint& at) {
    returnKeyboardOnClose(menu, owner);
    const QSize size = menuSize(menu);
    return menu.exec(keptInside(QRect(at, size), popupBounds(owner, size)).topLeft());
}

void popUpBelow(QMenu& menu, const QWidget* anchor, const QRect& rect) {
    returnKeyboardOnClose(menu, anchor);
    const QSize size = menuSize(menu);
    const QRect at(anchor->mapToGlobal(rect.topLeft()), rect.size());
    menu.popup(placementBelow(at, size, popupBounds(anchor, size)).topLeft());
}

}  // namespace ui::platform
