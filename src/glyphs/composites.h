#pragma once

#include "glyphs/components.h"
#include "glyphs/placement.h"

#include <QString>

#include <vector>

namespace glyphs {

// One component placed by a composite.
struct CompositePlacement {
    Component component;
    Placement placement;  // fractions and the component's canvas
};

// The placements of a quality composite ("-7", "7b9#11", ...) in drawing order; empty
// for a code that has none ("+" is not a composite).
const std::vector<CompositePlacement>& qualityPlacements(const QString& code);
// The placements of a number-notation root ("1" ... "7", "b2", "b3", "b5", "b6", "b7", "#4").
const std::vector<CompositePlacement>& rootPlacements(const QString& code);

// Draws the placements with the composite's white, font and minorM.
void drawComposite(gfx::Canvas& canvas, const gfx::Rect& frame,
                   const std::vector<CompositePlacement>& placements, bool white, float font,
                   bool minorM);

}  // namespace glyphs
