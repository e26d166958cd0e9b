#pragma once

class QApplication;

namespace app {

// The look of every standard control, from the kit: the window and table colours, the
// tint of buttons, switches and links, the selection and the section index. Call once,
// before the window is made.
void setupAppearance(QApplication& application);

}  // namespace app
