#pragma once

// The placements of the time-signature and ending composites, read once from
// data/notation_placements.tsv.
#include "gfx/canvas.h"
#include "glyphs/placement.h"

#include <QString>

#include <vector>

namespace glyphs::notation {

// A component that a time signature or an ending places.
enum class NotationComponent {
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    FractionLine,  // 48 x 9
    Bracket,       // 300 x 60
    Dot,           // 15 x 15
};

struct PlacedComponent {
    NotationComponent component = NotationComponent::Bracket;
    Placement placement;  // with the component's canvas
};

// The placements of a composite ("TimeSignature44", "TimeSignature12", "Ending1",
// "Ending0" ...) in drawing order; empty for an unknown name.
const std::vector<PlacedComponent>& compositePlacements(const QString& member);

// Draws the composite `member` into the frame: each placement under its own saved state.
// A frame that is not finite draws nothing.
void drawComposite(gfx::Canvas& canvas, const gfx::Rect& frame, const char* member, bool white,
                   bool highlight, float font);
// Fills a component of the components family ("time_line", "ending_bracket", "ending_dot")
// on its canvas in the current user space.
void drawCanvasComponent(gfx::Canvas& canvas, const char* name, bool white, bool highlight,
                         float font);

}  // namespace glyphs::notation
