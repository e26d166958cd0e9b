#pragma once

#include "gfx/path.h"

namespace ui::kit::icon {

// The clefs of the clef icons, in their 32 x 32 box, filled with the non-zero rule; the
// chord-scale cards set them on a staff too.
// The treble clef spans x 10..22, y 1..31; its main loop circles the G line at y 20.3.
gfx::Path trebleClefShape();
// The bass clef's body spans x 6..23.14, y 4..29; its two dots (x 24.43..28) stand
// either side of the F line at y 11.6.
gfx::Path bassClefShape();

}  // namespace ui::kit::icon
