/*
 * Paints the player's icons as vector shapes on a gfx::Canvas and lists most of them as named
 * image rows. A drawer builds its paths from literal points, or takes them from the detail
 * helpers, and hands them to icon::fill or icon::stroke with a colour from the style kit or from
 * its flag. Helpers in the first unnamed namespace hold what several drawers share, such as the
 * button plate and the key ring. A ShadowScope covers what is painted while it lives, so it is
 * declared before the shapes it applies to. The table at the end ties drawers to names and sizes.
 */
#include "ui/kit/icons/transport_icons.h"

#include "ui/kit/icons/detail/icon_shapes.h"
#include "ui/kit/icons/detail/letter_shapes.h"
#include "ui/kit/icons/icon_paint.h"
#include "ui/kit/style_kit_ios.h"

#include <functional>
#include <tuple>
#include <vector>

namespace ui::kit {

namespace {

using detail::addPolygon;
using gfx::FillRule;
using gfx::LineCap;
using gfx::Path;
using gfx::Point;
using gfx::Rect;

// The tip's y of 12.5 is halfway between the left corners at 3 and 22, so the triangle is
// symmetric.
Path playTriangle() {
    return icon::polygon({{5, 22}, {5, 3}, {26, 12.5}});
}

// Paints the plate and then calls drawMark while the shadow scope is still alive, so plate and
// mark share that scope. The plate spans 2 to 44 by 2 to 38, which leaves 2 points on each side of
// a 46 x 40 canvas for the shadow. drawMark runs before this returns, so callers may capture
// locals by reference.
void drawSelectionButton(gfx::Canvas& canvas, const std::function<void()>& drawMark) {
    const icon::ShadowScope shadow(canvas, icon::dropShadow(), true);
    icon::fill(canvas, icon::roundedRect({2, 2, 42, 36}, 4), StyleKitIOS::mainTintDarkDesatColor());
    drawMark();
}

// The ring of the key buttons: radius 16 about (17.5, 17.5), four curves.
void strokeKeyRing(gfx::Canvas& canvas) {
    icon::stroke(canvas, Path::ellipse({1.5, 1.5, 32, 32}), StyleKitIOS::mainTintDarkColor(),
                 icon::strokeStyle(1, LineCap::Butt, 4));
}

void fillKeyName(gfx::Canvas& canvas, const Path& name) {
    icon::fill(canvas, name, StyleKitIOS::mainTintColor());
}

// The chart editor's keys: 1-point round lines, filled as their outlines.
void fillEditorKey(gfx::Canvas& canvas, const std::vector<std::vector<Point>>& lines) {
    // The 0.5 is half the line width. Even-odd leaves an area empty where it is enclosed twice, so
    // lines that cross, as in the insert key's plus, rely on an outline that does not count the
    // crossing twice.
    icon::fill(canvas, detail::roundLineOutline(lines, 0.5), StyleKitIOS::mainTintColor(),
               FillRule::EvenOdd);
}

// A grid of four vertical and four horizontal lines with two finger dots. Line centres are 5 apart
// across (8.5, 13.5, 18.5, 23.5) and 7 apart down (5.5, 12.5, 19.5, 26.5); the stroked frame
// supplies the outer ones. Changing one coordinate breaks the even spacing.
void drawUkuleleNeck(gfx::Canvas& canvas, const gfx::Color& color) {
    icon::stroke(canvas, icon::roundedRect({8.5, 5.5, 15, 21}, 1), color, icon::strokeStyle(1));
    // fillRect and fillPath take no colour argument, so the fill colour has to be set before them.
    canvas.setFillColor(color);
    for (const Rect r :
         {Rect{13, 5.5, 1, 21}, Rect{18, 5.5, 1, 21}, Rect{9, 12, 15, 1}, Rect{8.5, 19, 15.5, 1}})
        canvas.fillRect(r);
    // Centred at (8.5, 16): on the first vertical line, midway between the horizontal lines at
    // 12.5 and 19.5. The next dot is centred at (18.5, 9), on the third line in the first row.
    canvas.fillPath(Path::ellipse({6.5, 14, 4, 4}));
    canvas.fillPath(Path::ellipse({16.5, 7, 4, 4}));
}

}  // namespace

void TransportIcons::drawLoopSelectionIcon(gfx::Canvas& canvas) {
    drawSelectionButton(canvas, [&] {
        // The outline in drawing order. Points 2 to 4 and 8 to 10 are the controls and ends of the
        // two bends, 12 to 14 the arrowhead with its tip at (39.5, 12). The calls below pick
        // points by index, so adding or moving an entry means changing them too.
        const Point upper[] = {{29.99, 10}, {13.33, 10}, {9.4, 10},   {6.19, 12.69},  {6.19, 16},
                               {6.19, 18},  {10.95, 18}, {10.95, 16}, {10.95, 14.89}, {12.02, 14},
                               {13.33, 14}, {29.99, 14}, {29.99, 18}, {39.5, 12},     {29.99, 6}};
        Path arrows;
        for (const bool turned : {false, true}) {
            // The lower arrow is the upper one turned half round about (22.5, 19.5).
            const auto p = [&](int i) {
                // 45 and 39 are twice the centre's coordinates. The tip (39.5, 12) lands on (5.5,
                // 27), so the lower arrow points left.
                return turned ? Point{45 - upper[i].x, 39 - upper[i].y} : upper[i];
            };
            arrows.moveTo(p(0));
            arrows.lineTo(p(1));
            arrows.cubicTo(p(2), p(3), p(4));
            arrows.lineTo(p(5));
            arrows.lineTo(p(6));
            arrows.lineTo(p(7));
            arrows.cubicTo(p(8), p(9), p(10));
            for (int i = 11; i <= 14; ++i)
                arrows.lineTo(p(i));
            // Draws the last edge, from the arrowhead's upper corner back to the shaft, and ends
            // this arrow before the next moveTo.
            arrows.close();
        }
        // The upper arrow covers y 6 to 18 and the lower one 21 to 33. They never overlap, so
        // even-odd fills both completely.
        icon::fill(canvas, arrows, StyleKitIOS::mainTintColor(), FillRule::EvenOdd);
    });
}

void TransportIcons::drawPlaySelectionIcon(gfx::Canvas& canvas) {
    drawSelectionButton(canvas, [&] {
        icon::fill(canvas, icon::polygon({{11, 31}, {11, 8}, {37, 19.5}}),
                   StyleKitIOS::mainTintColor(), FillRule::EvenOdd);
    });
}

void TransportIcons::drawPauseIcon(gfx::Canvas& canvas) {
    const gfx::Color& color = StyleKitIOS::mainTintColor();
    // Two bars 6 wide with a gap of 4, leaving 7 points on either side of the 30-point canvas.
    // They span y 3 to 22 like the play triangle, so the two icons keep the same height when one
    // replaces the other.
    icon::fill(canvas, icon::polygon({{7, 3}, {13, 3}, {13, 22}, {7, 22}}), color,
               FillRule::EvenOdd);
    icon::fill(canvas, icon::polygon({{17, 3}, {23, 3}, {23, 22}, {17, 22}}), color,
               FillRule::EvenOdd);
}

void TransportIcons::drawPlayIcon(gfx::Canvas& canvas) {
    icon::fill(canvas, playTriangle(), StyleKitIOS::mainTintColor(), FillRule::EvenOdd);
}

void TransportIcons::drawPlayIconGlow(gfx::Canvas& canvas) {
    // The scope needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, before drawPlayIcon paints.
    const icon::ShadowScope glow(canvas, icon::glowShadow(), true);
    drawPlayIcon(canvas);
}

void TransportIcons::drawStopIcon(gfx::Canvas& canvas) {
    icon::fill(canvas, Path::rect({10, 7, 15, 15}), StyleKitIOS::mainTintColor());
}

void TransportIcons::drawStopIconGlow(gfx::Canvas& canvas) {
    const icon::ShadowScope glow(canvas, icon::glowShadow(), false);
    drawStopIcon(canvas);
}

void TransportIcons::drawGlobalTranspositionIconBb(gfx::Canvas& canvas) {
    // Ring first, name on top. The other key icons paint the ring last, so wherever the two touch,
    // the colour on top differs.
    strokeKeyRing(canvas);
    fillKeyName(canvas, detail::letterB());
    fillKeyName(canvas, detail::flatSign(0));
}

void TransportIcons::drawGlobalTranspositionIconEb(gfx::Canvas& canvas) {
    Path e;
    // One closed outline, so the stem and arms cannot show seams. The stem is 1.84 wide and each
    // arm 1.57 high; the F below uses the same measures and the same heights for its two arms.
    addPolygon(e, {{7.94, 7.22},
                   {7.94, 26.5},
                   {21.39, 26.5},
                   {21.39, 24.93},
                   {9.78, 24.93},
                   {9.78, 17.32},
                   {20.53, 17.32},
                   {20.53, 15.75},
                   {9.78, 15.75},
                   {9.78, 8.79},
                   {21.25, 8.79},
                   {21.25, 7.22}});
    fillKeyName(canvas, e);
    fillKeyName(canvas, detail::flatSign(-0.5));
    strokeKeyRing(canvas);
}

void TransportIcons::drawGlobalTranspositionIconC(gfx::Canvas& canvas) {
    fillKeyName(canvas, detail::letterC());
    strokeKeyRing(canvas);
}

void TransportIcons::drawGlobalTranspositionIconF(gfx::Canvas& canvas) {
    Path f;
    addPolygon(f, {{11.44, 7.22},
                   {11.44, 26.5},
                   {13.28, 26.5},
                   {13.28, 17.32},
                   {22.51, 17.32},
                   {22.51, 15.75},
                   {13.28, 15.75},
                   {13.28, 8.79},
                   {23.68, 8.79},
                   {23.68, 7.22}});
    fillKeyName(canvas, f);
    strokeKeyRing(canvas);
}

void TransportIcons::drawGlobalTranspositionIconG(gfx::Canvas& canvas) {
    fillKeyName(canvas, detail::letterG());
    strokeKeyRing(canvas);
}

void TransportIcons::drawHandWritingFontIconSmall(gfx::Canvas& canvas, bool dark) {
    const gfx::Color color = icon::darkColor(dark);
    // The boxes are written as right minus left and bottom minus top, so both edges can be read
    // off: this one runs from x 2.19 to 11.16.
    icon::fill(canvas, detail::handWrittenC({2.19, 1.97, 11.16 - 2.19, 17.91 - 1.97}), color);
    icon::fill(canvas, detail::handWrittenSeven({12.74, 8.91, 17.87 - 12.74, 18.81 - 8.91}), color);
}

void TransportIcons::drawHandWritingFontIcon(gfx::Canvas& canvas, bool selected) {
    // Both characters go into one path and are filled once. Their boxes end at x 17.67 and start
    // at 19.86, so they stay apart.
    Path path = detail::handWrittenC({5.19, 4, 17.67 - 5.19, 26.54 - 4});
    icon::append(path, detail::handWrittenSeven({19.86, 13.81, 27 - 19.86, 27.81 - 13.81}));
    icon::fill(canvas, path, icon::selectedColor(selected));
}

void TransportIcons::drawEditorInsertIcon(gfx::Canvas& canvas) {
    // The first line is a tag shape pointing right, whose points stop before the left side. The
    // other two form a plus centred at (11.5, 15.5) with arms of 7.5.
    fillEditorKey(canvas, {{{3.5, 2.5}, {16.5, 2.5}, {29.5, 15.5}, {16.5, 28.5}, {3.5, 28.5}},
                           {{11.5, 8}, {11.5, 23}},
                           {{4, 15.5}, {19, 15.5}}});
}

void TransportIcons::drawEditorDeleteIcon(gfx::Canvas& canvas) {
    // The tag is the insert key's mirrored about x = 16 (3.5 becomes 28.5, 29.5 becomes 2.5), so
    // the two must change together. The cross is centred at (21.51, 15.5).
    fillEditorKey(canvas, {{{28.5, 2.5}, {15.5, 2.5}, {2.5, 15.5}, {15.5, 28.5}, {28.5, 28.5}},
                           {{15.5, 9.49}, {27.52, 21.51}},
                           {{27.52, 9.49}, {15.5, 21.51}}});
}

void TransportIcons::drawEditorCursorDownIcon(gfx::Canvas& canvas) {
    fillEditorKey(canvas, {{{3.5, 9.5}, {16.5, 22.5}, {29.5, 9.5}}});
}

void TransportIcons::drawEditorCursorUpIcon(gfx::Canvas& canvas) {
    // The down key's line flipped about y = 16: 9.5 becomes 22.5 and the reverse.
    fillEditorKey(canvas, {{{3.5, 22.5}, {16.5, 9.5}, {29.5, 22.5}}});
}

void TransportIcons::drawSaveToDiskActivityIcon7(gfx::Canvas& canvas) {
    const gfx::StrokeStyle style = icon::strokeStyle(1, LineCap::Round);
    Path tray;
    // The tray is left open at the top between x 11.5 and 17.5, so that the shaft at 14.5 passes
    // through with equal room on both sides. Coordinates ending in .5 make the 1-point lines cover
    // whole points: the left side fills x 0 to 1, the right side 28 to 29.
    tray.moveTo({11.5, 10.5});
    tray.lineTo({1.28, 10.5});
    // Both control points sit on the corner itself, which gives a small, tight rounding. The other
    // three corners are built the same way.
    tray.cubicTo({0.5, 10.5}, {0.5, 10.5}, {0.5, 11.25});
    tray.lineTo({0.5, 36.75});
    tray.cubicTo({0.5, 37.5}, {0.5, 37.5}, {1.28, 37.5});
    tray.lineTo({27.72, 37.5});
    tray.cubicTo({28.5, 37.5}, {28.5, 37.5}, {28.5, 36.75});
    tray.lineTo({28.5, 11.25});
    tray.cubicTo({28.5, 10.5}, {28.5, 10.5}, {27.72, 10.5});
    tray.lineTo({17.5, 10.5});
    icon::stroke(canvas, tray, icon::opaqueBlack(), style);
    icon::stroke(canvas, icon::polyline({{14.5, 20.5}, {14.5, 0.5}}), icon::opaqueBlack(), style);
    Path head;
    head.moveTo({8, 15});
    // The first control point equals the start, so this side runs nearly straight down to the tip.
    head.cubicTo({8, 15}, {13.28, 20.45}, {13.69, 20.87});
    // Rounds the tip. With both controls at y 21.71 and both ends at 20.87, the curve's lowest
    // point is 0.25 x 20.87 + 0.75 x 21.71 = 21.5.
    head.cubicTo({14.5, 21.71}, {14.5, 21.71}, {15.31, 20.87});
    head.cubicTo({16.53, 19.61}, {21, 15}, {21, 15});
    icon::stroke(canvas, head, icon::opaqueBlack(), style);
}

void TransportIcons::drawSaveToDiskActivityIcon8(gfx::Canvas& canvas) {
    // The part of the shaft above the box, painted black. Below y 10 the arrow continues as a gap
    // in the box.
    icon::fill(canvas, Path::rect({14, 0, 1, 10}), icon::opaqueBlack());
    Path box;
    box.moveTo({29, 10});
    box.lineTo({29, 38});
    box.lineTo({0, 38});
    box.lineTo({0, 10});
    box.lineTo({14, 10});
    // From here the outline leaves the top edge and runs round the arrow: down the shaft's left
    // side, round the head and back up at x 15. One contour that never crosses itself thus keeps
    // the arrow unpainted, with no second path needed.
    box.lineTo({14, 21.22});
    box.lineTo({12.32, 19.54});
    box.lineTo({8.71, 15.93});
    box.lineTo({8, 16.64});
    box.lineTo({14.36, 23});
    box.lineTo({14.54, 22.83});
    box.lineTo({14.71, 23});
    box.lineTo({21.07, 16.64});
    box.lineTo({20.37, 15.93});
    box.lineTo({15, 21.29});
    box.lineTo({15, 10});
    box.lineTo({29, 10});
    box.close();
    icon::fill(canvas, box, icon::opaqueBlack());
}

void TransportIcons::drawLightBulbIcon(gfx::Canvas& canvas) {
    Path path;
    // The glass and its collar, run counter-clockwise on screen: from the right over the top to
    // the left, then round the bottom.
    path.moveTo({25, 11.82});
    path.cubicTo({25, 6.95}, {20.97, 3}, {16, 3});
    path.cubicTo({11.03, 3}, {7, 6.95}, {7, 11.82});
    path.cubicTo({7, 15.5}, {9.3, 18.65}, {12.56, 19.97});
    path.lineTo({12.5, 20.18});
    path.lineTo({12.5, 21.11});
    path.cubicTo({12.5, 21.37}, {12.72, 21.57}, {13, 21.57});
    path.lineTo({19, 21.57});
    path.cubicTo({19.28, 21.57}, {19.5, 21.37}, {19.5, 21.11});
    path.lineTo({19.5, 20.18});
    path.lineTo({19.44, 19.97});
    path.cubicTo({22.7, 18.65}, {25, 15.5}, {25, 11.82});
    path.close();
    // The inner outline runs clockwise, against the outer one, so the windings cancel and the
    // inside stays open. What remains is a rim 1 wide at the sides and 0.93 at the top and bottom.
    // Reversing either outline would fill the bulb.
    path.moveTo({18.5, 19.32});
    path.lineTo({18.5, 20.64});
    path.lineTo({13.5, 20.64});
    path.lineTo({13.5, 19.32});
    path.cubicTo({10.31, 18.28}, {8, 15.32}, {8, 11.82});
    path.cubicTo({8, 7.46}, {11.58, 3.93}, {16, 3.93});
    path.cubicTo({20.42, 3.93}, {24, 7.46}, {24, 11.82});
    path.cubicTo({24, 15.32}, {21.69, 18.28}, {18.5, 19.32});
    path.close();
    // The screw base: bars 0.93 high with half-round ends, wound like the outer outline.
    constexpr double h = 0.93;
    // Each entry is left, right and top. The first names std::tuple to fix the type as three
    // doubles, and the others convert to it, whole numbers included. For the first bar the end
    // centres are x 12.965 and 19.035 at y 22.965, radius 0.465. The tops are about 1.86 apart, so
    // gaps are as high as bars.
    for (const auto& [left, right, top] :
         {std::tuple{12.5, 19.5, 22.5}, {12.5, 19.5, 24.36}, {13.5, 18.5, 26.21}, {15, 17, 28.07}})
        icon::append(path, icon::reversed(detail::capsule({left + h / 2, top + h / 2},
                                                          {right - h / 2, top + h / 2}, h / 2)));
    icon::fill(canvas, path, StyleKitIOS::foregroundColor());
}

void TransportIcons::drawDocumentIcon(gfx::Canvas& canvas) {
    // 0.5523 is 4/3 x (sqrt(2) - 1), the control distance with which a cubic curve follows a
    // quarter circle of radius 1. Scaled by the corner radius 1.18 it gives about 0.652.
    constexpr double k = 0.5522847498307936 * 1.18;
    Path path;
    path.moveTo({20.06, 3});
    path.lineTo({8.19, 3});
    // Each control lies k from its end point towards the corner, here at x 7.54 on the top edge.
    // The other two round corners repeat this; the top right is cut for the fold.
    path.cubicTo({8.19 - k, 3}, {7, 4.18 - k}, {7, 4.18});
    path.lineTo({7, 27.82});
    path.cubicTo({7, 27.82 + k}, {8.19 - k, 29}, {8.19, 29});
    path.lineTo({24.81, 29});
    path.cubicTo({24.81 + k, 29}, {26, 27.82 + k}, {26, 27.82});
    path.lineTo({26, 8.91});
    path.lineTo({20.06, 3});
    path.close();
    // The page's inside, wound against the outer outline so that it is cut out. It steps round the
    // top right corner, which leaves that corner solid.
    path.moveTo({24.81, 27.82});
    path.lineTo({8.19, 27.82});
    path.lineTo({8.19, 4.18});
    path.lineTo({18.88, 4.18});
    path.lineTo({18.88, 9.5});
    path.cubicTo({18.88, 9.83}, {19.14, 10.09}, {19.47, 10.09});
    path.lineTo({24.81, 10.09});
    path.close();
    // Opens the fold's triangle within that solid corner, again wound against the outer outline. A
    // border about 1.18 wide stays to its left.
    addPolygon(path, {{20.06, 4.77}, {24.22, 8.91}, {20.06, 8.91}});
    // Text lines, wound like the outer outline so that they stay solid.
    for (const auto& [right, top, bottom] : {std::tuple{22.44, 12.45, 13.64},
                                             {22.44, 16.0, 17.18},
                                             {22.44, 19.55, 20.73},
                                             {20.06, 23.09, 24.27}})
        addPolygon(path, {{10.56, top}, {10.56, bottom}, {right, bottom}, {right, top}});
    icon::fill(canvas, path, StyleKitIOS::foregroundColor());
}

void TransportIcons::drawUkuleleNeckIconSmall(gfx::Canvas& canvas, bool dark) {
    const gfx::Color color = icon::darkColor(dark);
    // The larger neck's design on its own grid: line centres 4 apart across (4.5 to 16.5) and 5
    // apart down (2.5 to 17.5), with the dots on the same lines and rows. The numbers are not a
    // scaled copy, so a change to one size has to be worked out again for the other.
    icon::stroke(canvas, icon::roundedRect({4.5, 2.5, 12, 15}, 0.5), color, icon::strokeStyle(1));
    canvas.setFillColor(color);
    for (const Rect r :
         {Rect{8, 2, 1, 15}, Rect{12, 2, 1, 15}, Rect{5, 7, 11, 1}, Rect{4.5, 12, 11.5, 1}})
        canvas.fillRect(r);
    canvas.fillPath(Path::ellipse({11, 3.5, 3, 3}));
    canvas.fillPath(Path::ellipse({3, 8.5, 3, 3}));
}

void TransportIcons::drawUkuleleNeckIcon(gfx::Canvas& canvas, bool selected, bool glow) {
    const gfx::Color color = icon::selectedColor(selected);
    // The scope is opened whatever the flags are; glow only chooses the shadow and selected only
    // the colour. The neck consists of several overlapping shapes, hence true here, where the
    // single count-in disc passes false.
    const icon::ShadowScope shadow(canvas, icon::glowShadow(glow), true);
    drawUkuleleNeck(canvas, color);
}

void TransportIcons::drawBravonixLogo(gfx::Canvas& canvas) {
    for (const Path& bar : detail::makerMark({0, 0, 32, 40}))
        icon::fill(canvas, bar, StyleKitIOS::foregroundColor(), FillRule::EvenOdd);
}

void TransportIcons::drawBravonixLogoFull(gfx::Canvas& canvas) {
    // Each part is filled by itself, so even-odd opens holes within a part but not where two parts
    // meet.
    for (const Path& part : detail::makerLogoFull())
        icon::fill(canvas, part, StyleKitIOS::foregroundColor(), FillRule::EvenOdd);
}

void TransportIcons::drawZorviProLogo(gfx::Canvas& canvas) {
    drawZorviProLogoInColor(canvas, StyleKitIOS::mainTintDarkDesatColor());
}

void TransportIcons::drawZorviProLogoInColor(gfx::Canvas& canvas, const gfx::Color& color) {
    icon::fill(canvas, detail::productLogo(), color, FillRule::EvenOdd);
}

void TransportIcons::drawTextFieldBackground(gfx::Canvas& canvas) {
    icon::fill(canvas, icon::roundedRect({0, 0, 30, 30}, 4),
               StyleKitIOS::textFieldBackgroundColor());
}

void TransportIcons::drawCountInDot(gfx::Canvas& canvas, const Rect& frame, bool on) {
    // The middle three quarters of the frame: a 20 x 20 frame at the origin gives 2.5 to 17.5
    // before snapping.
    const Rect dot = detail::snappedRect(frame, 0.125, 0.125, 0.875, 0.875);
    const gfx::Color& color = StyleKitIOS::mainTintColor();
    if (on) {
        // A single shape glows, so the shadow goes on without a layer.
        const icon::ShadowScope glow(canvas, icon::glowShadow(), false);
        icon::fill(canvas, Path::ellipse(dot), color);
    }
    // The glow's scope ended with the block above, so the ring is painted without it. Both states
    // draw the ring on the same rectangle, so the dot does not change place when it lights up.
    icon::stroke(canvas, Path::ellipse(dot), color, icon::strokeStyle(1));
}

void TransportIcons::drawCountInBackground(gfx::Canvas& canvas, const Rect& frame) {
    icon::fill(canvas, icon::roundedRect(detail::snappedRect(frame, 0, 0, 1, 1), 15),
               StyleKitIOS::blueGlassColor());
}

void TransportIcons::drawDownloadArrow(gfx::Canvas& canvas, const Rect& frame) {
    const auto p = [&](double fx, double fy) { return detail::framePoint(frame, fx, fy); };
    // Corners are fractions of the frame, starting at the tip halfway down the left edge. The
    // slanted part takes about 8.2% of the width, some 16 points in a frame 200 wide, so a wider
    // frame gets a longer point.
    icon::fill(canvas, icon::polygon({p(0, 0.5), p(0.08235, 0), p(1, 0), p(1, 1), p(0.08211, 1)}),
               gfx::Color::rgba(1, 0.876, 0, 1));
}

namespace {

using T = TransportIcons;
using icon_rows::frameOn;
using icon_rows::oneFlag;
using icon_rows::plain;
using icon_rows::selectedGlow;

// The helper has to match the drawer's parameters: plain for a canvas alone, oneFlag for one bool
// with the parameter that supplies it, selectedGlow for two bools, frameOn for a frame and a bool.
// Drawers with fixed coordinates do not scale, so the size given here must be the canvas they were
// laid out for.
constexpr IconImageRow kTransportImages[] = {
    plain<&T::drawLoopSelectionIcon>("LoopSelectionIcon", {46, 40}),
    plain<&T::drawPlaySelectionIcon>("PlaySelectionIcon", {46, 40}),
    plain<&T::drawPauseIcon>("PauseIcon", {30, 26}),
    plain<&T::drawPlayIcon>("PlayIcon", {30, 26}),
    plain<&T::drawPlayIconGlow>("PlayIconGlow", {30, 26}),
    plain<&T::drawStopIcon>("StopIcon", {36, 30}),
    plain<&T::drawStopIconGlow>("StopIconGlow", {36, 30}),
    plain<&T::drawGlobalTranspositionIconBb>("GlobalTranspositionIconBb", {35, 35}),
    plain<&T::drawGlobalTranspositionIconEb>("GlobalTranspositionIconEb", {35, 35}),
    plain<&T::drawGlobalTranspositionIconC>("GlobalTranspositionIconC", {35, 35}),
    plain<&T::drawGlobalTranspositionIconF>("GlobalTranspositionIconF", {35, 35}),
    plain<&T::drawGlobalTranspositionIconG>("GlobalTranspositionIconG", {35, 35}),
    oneFlag<&T::drawHandWritingFontIcon>("HandWritingFontIcon", {32, 32}, IconParameters::Selected),
    oneFlag<&T::drawHandWritingFontIconSmall>("HandWritingFontIconSmall", {20, 20},
                                              IconParameters::Dark),
    plain<&T::drawEditorInsertIcon>("EditorInsertIcon", {32, 32}),
    plain<&T::drawEditorDeleteIcon>("EditorDeleteIcon", {32, 32}),
    plain<&T::drawEditorCursorDownIcon>("EditorCursorDownIcon", {32, 32}),
    plain<&T::drawEditorCursorUpIcon>("EditorCursorUpIcon", {32, 32}),
    plain<&T::drawSaveToDiskActivityIcon7>("SaveToDiskActivityIcon7", {29, 41}),
    plain<&T::drawSaveToDiskActivityIcon8>("SaveToDiskActivityIcon8", {29, 41}),
    plain<&T::drawLightBulbIcon>("LightBulbIcon", {32, 32}),
    plain<&T::drawDocumentIcon>("DocumentIcon", {32, 32}),
    selectedGlow<&T::drawUkuleleNeckIcon>("UkuleleNeckIcon", {32, 32}),
    oneFlag<&T::drawUkuleleNeckIconSmall>("UkuleleNeckIconSmall", {20, 20}, IconParameters::Dark),
    plain<&T::drawBravonixLogo>("BravonixLogo", {32, 40}),
    plain<&T::drawBravonixLogoFull>("BravonixLogoFull", {200, 41}),
    plain<&T::drawZorviProLogo>("ZorviProLogo", {300, 300}),
    plain<&T::drawTextFieldBackground>("TextFieldBackground", {30, 30}, IconExtraStep::TileCaps10),
    frameOn<&T::drawCountInDot>("CountInDot", {20, 20}),
};

}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run, and its
// length follows the table.
std::span<const IconImageRow> transportIconImages() {
    return kTransportImages;
}

}  // namespace ui::kit
