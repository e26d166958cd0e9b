#pragma once

class QMenu;

namespace ui::platform {

// A screen reader chooses a menu item through its accessibility action, which triggers
// the item and leaves its menu open (a click closes it first): the menu stays over the
// window, its next click only closes it, and a menu run with exec() never returns. This
// makes `menu` close once any of its items is chosen that way, as after a click.
void closeWhenChosenByAccessibility(QMenu& menu);

}  // namespace ui::platform
