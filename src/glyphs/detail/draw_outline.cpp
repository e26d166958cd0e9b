/*
 * Turns stored outlines into filled paths on a canvas. The two glyph functions look up an outline
 * by family, name and set, then pass it to the matching fill function, which either maps fractions
 * onto a frame or uses the points as they are. When the lookup finds nothing, a hollow box takes
 * the same route, so it lands where the glyph would have been.
 */
#include "glyphs/detail/draw_outline.h"

#include "glyphs/glyph_kit.h"

namespace glyphs::detail {

namespace {

// A hollow box: outline clockwise, inner edge counter-clockwise, so it shows as a frame.
gfx::Path placeholderPath(const gfx::Rect& r) {
    gfx::Path path;
    path.addRect(r);
    // The border is 12% of the shorter side: a 100 x 50 box gets an inset of 6, so its hole runs
    // from 6 to 94 across and 6 to 44 down.
    const double inset = std::min(r.width, r.height) * 0.12;
    const double x0 = r.x + inset, y0 = r.y + inset;
    const double x1 = r.x + r.width - inset, y1 = r.y + r.height - inset;
    // Goes down the left side first, against the direction of the outer box. With the same
    // direction the non-zero rule would fill the hole.
    path.moveTo({x0, y0});
    path.lineTo({x0, y1});
    path.lineTo({x1, y1});
    path.lineTo({x1, y0});
    path.close();
    return path;
}

}  // namespace

gfx::Point framePoint(const gfx::Rect& f, double fx, double fy) {
    return {static_cast<float>(f.x + f.width * fx), static_cast<float>(f.y + f.height * fy)};
}

void fillFrameOutline(gfx::Canvas& canvas, const gfx::Rect& frame, const Outline& outline,
                      const gfx::Color& color) {
    const gfx::Rect f = frame.standardized();
    // Each path is filled on its own, so overlapping paths cannot cut holes in each other; a
    // counter has to be a subpath of the path it opens.
    for (const gfx::Path& source : outline.paths) {
        gfx::Path path;
        for (const gfx::Path::Element& e : source.elements()) {
            switch (e.kind) {
                case gfx::Path::Kind::Move:
                    path.moveTo(framePoint(f, e.points[0].x, e.points[0].y));
                    break;
                case gfx::Path::Kind::Line:
                    path.lineTo(framePoint(f, e.points[0].x, e.points[0].y));
                    break;
                case gfx::Path::Kind::Cubic:
                    // Scaling and shifting the control points gives the exact mapped curve, so
                    // curves need no splitting into lines.
                    path.cubicTo(framePoint(f, e.points[0].x, e.points[0].y),
                                 framePoint(f, e.points[1].x, e.points[1].y),
                                 framePoint(f, e.points[2].x, e.points[2].y));
                    break;
                case gfx::Path::Kind::Close:
                    path.close();
                    break;
            }
        }
        canvas.setFillColor(color);
        canvas.fillPath(path);
    }
}

void fillCanvasOutline(gfx::Canvas& canvas, const Outline& outline, const gfx::Color& color) {
    for (const gfx::Path& path : outline.paths) {
        canvas.setFillColor(color);
        canvas.fillPath(path);
    }
}

void drawFrameGlyph(gfx::Canvas& canvas, const gfx::Rect& frame, const char* family,
                    const char* name, float font, const gfx::Color& color,
                    const gfx::Rect& extent) {
    if (!frame.isFinite()) {
        return;
    }
    // A glyph missing from the hand-written set is not replaced by its standard form; it shows the
    // box.
    const Outline* outline = findOutline(family, name, GlyphKit::isHandwritten(font));
    if (outline != nullptr) {
        fillFrameOutline(canvas, frame, *outline, color);
        return;
    }
    Outline placeholder;
    // The box is built in fractions and then stretched with the frame, so its border differs in
    // thickness across and down when the frame is not square.
    placeholder.paths.push_back(placeholderPath(extent));
    fillFrameOutline(canvas, frame, placeholder, color);
}

void drawCanvasGlyph(gfx::Canvas& canvas, const char* name, float font, const gfx::Color& color,
                     double width, double height) {
    const Outline* outline = findOutline("components", name, GlyphKit::isHandwritten(font));
    if (outline != nullptr) {
        fillCanvasOutline(canvas, *outline, color);
        return;
    }
    Outline placeholder;
    placeholder.paths.push_back(placeholderPath({0, 0, width, height}));
    fillCanvasOutline(canvas, placeholder, color);
}

}  // namespace glyphs::detail
