#pragma once

#include "ui/chords/strip_screen.h"

#include <QRect>

namespace ui::chords {

// The card size S of a strip showing `count` chord-scale cards.
double chordScaleCardSize(const StripScreen& screen, int count);

// The frame of card `index` of `count` for card size `size`: one centred column, or two
// columns on a phone in landscape from three cards on.
QRect chordScaleCardFrame(const StripScreen& screen, double size, int index, int count);

}  // namespace ui::chords
