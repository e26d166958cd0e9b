#pragma once

#include "ui/chords/strip_frame.h"
#include "ui/chords/strip_screen.h"

#include <QRect>

namespace ui::chords {

// The size s of each of `count` guitar or ukulele diagrams in the strip (s x s).
double guitarDiagramSize(const StripScreen& screen, int count);

// The frame of diagram `index` of `count`: a row centred on the screen with gaps of
// 0.05 s; from eight diagrams on, all start at the centre.
QRect guitarDiagramFrame(const StripScreen& screen, double size, int index, int count);

// The guitar detail layer: on a tablet each diagram's pages lie over the diagram itself
// (`strip` the strip diagrams' frames); on a phone the pages are larger, a row each.
DetailLayout guitarDetailLayout(const StripScreen& screen, const QList<QRect>& strip,
                                const QList<int>& pages);

}  // namespace ui::chords
