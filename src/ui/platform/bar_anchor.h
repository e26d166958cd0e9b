#pragma once

class QAction;
class QWidget;

namespace ui::platform {

// The visible widget that shows `action` (its button in a bar or a toolbar): where a
// sheet, popover or share dialog opened by that command is anchored. Null when nothing
// on screen shows it.
QWidget* visibleButtonFor(const QAction* action);

}  // namespace ui::platform
