#pragma once

#include "gfx/canvas.h"
#include "gfx/geometry.h"

#include <QString>

#include <functional>
#include <vector>

namespace glyphs {

// The flags a kit method may take; each method reads the ones it has.
struct GlyphFlags {
    bool white = false;
    bool highlight = false;
    float font = 0;
    bool minorM = false;
};

enum class GlyphForm { FrameRelative, Component, Composite };

// One method of the kit, callable uniformly (for the contact sheet and the tests).
struct KitMethod {
    QString name;    // the method's name, e.g. "drawChordRootC", "drawSeventh"
    QString family;  // "roots", "number roots", "qualities", "components", "numerals", "notation"
    GlyphForm form = GlyphForm::FrameRelative;
    // Components: their canvas in points. Others: the proportions of a typical frame.
    gfx::Size canvas{1, 1};
    bool takesHighlight = false;
    bool takesMinorM = false;
    // Draws into `frame`; a component is mapped onto the frame (flipped where its
    // outlines are stored upside down), so every entry draws upright in a rectangle.
    std::function<void(gfx::Canvas&, const gfx::Rect& frame, const GlyphFlags&)> draw;
    // Components only: draws on the component's own canvas in the current user space.
    std::function<void(gfx::Canvas&, const GlyphFlags&)> drawOnCanvas;
};

// Every method of the kit: the chord symbols, then notationKitMethods().
const std::vector<KitMethod>& kitMethods();

// The notation symbols' entries, in the order the contact sheet shows them; defined
// next to the notation symbols.
std::vector<KitMethod> notationKitMethods();

}  // namespace glyphs
