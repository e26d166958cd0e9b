#pragma once

namespace ui::platform {

// Gives the platform's own widgets the roles assistive tools expect of what they stand
// in for (a bar is a tool bar, the overlay a progress indicator); plain widgets would
// all report a generic client area; scroll areas answer no child past their last; the
// program lists its shown popup menus beside its windows, and a menu item chosen through
// its accessibility action closes its menu. Call before the first widget reaches the
// tree (the program's root is made once). Idempotent; main thread.
void installAccessibleRoles();

}  // namespace ui::platform
