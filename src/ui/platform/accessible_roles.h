#pragma once

namespace ui::platform {

// Gives the platform's own widgets the roles assistive tools expect of what they stand
// in for (a bar is a tool bar, the overlay a progress indicator); plain widgets would
// all report a generic client area; scroll areas answer no child past their last.
// Idempotent; main thread.
void installAccessibleRoles();

}  // namespace ui::platform
