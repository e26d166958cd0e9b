#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QAction;
class QMenu;
class QWidget;

namespace ui::platform {

// The area a popup of `size` opened for `owner` stays inside: owner's window on each
// axis the popup fits in it, else the screen's free area. A menu opened at a button by
// the window's right edge then opens leftward instead of past the window.
QRect popupBounds(const QWidget* owner, const QSize& size);

// `place` moved only as far as needed to lie inside `bounds` (its top-left corner kept
// inside when it is the larger).
QRect keptInside(QRect place, const QRect& bounds);

// Where move() puts a window whose inside is `size` so that it stands in the middle of
// `owner`'s window (any widget of it), frames and all: its frame taken to be as thick as
// that window's, the desktop draws both. Kept inside popupBounds: the window's part on
// its screen, or the screen where it does not fit there.
QPoint centredOver(const QWidget* owner, const QSize& size);

// Where a popup of `size` goes below `anchor` (global), its left edge at the anchor's,
// or above the anchor when there is no room below; inside `bounds`.
QRect placementBelow(const QRect& anchor, const QSize& size, const QRect& bounds);

// A menu shown at `at` (global) for `owner`, as QMenu::popup and QMenu::exec, but kept
// inside owner's window. Each of these menus gives the keyboard back, when it closes, to
// what had it as it opened (returnKeyboardOnClose).
void popUpInside(QMenu& menu, const QWidget* owner, const QPoint& at);
QAction* execInside(QMenu& menu, const QWidget* owner, const QPoint& at);
// A menu shown below `anchor` (or above it when there is no room below), inside
// anchor's window.
void popUpBelow(QMenu& menu, const QWidget* anchor, const QRect& rect);

}  // namespace ui::platform
