#pragma once

#include <QImage>

namespace ui::kit {

// The image drawn at `alpha` (0..1), at the screen's scale (the primary screen's
// device pixel ratio, 1 without one); sizes are logical pixels.
QImage imageByApplyingAlpha(const QImage& image, double alpha);

}  // namespace ui::kit
