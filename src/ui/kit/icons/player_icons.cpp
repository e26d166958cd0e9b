/*
 * Draws the mixer, metronome, concentric-ring and drum icons at fixed icon points, and holds the
 * table that pairs the player drawers with their image names and sizes. The three metronome sizes
 * are constant point sets fed to one drawing routine, and a flipped twin differs from its plain
 * one just in the pendulum's upper end. The Glow variants run the plain drawing inside a shadow
 * scope, so they follow any change to it. Colours are read from StyleKitIOS on each draw, and no
 * state is kept between calls.
 */
#include "ui/kit/icons/player_icons.h"

#include "ui/kit/icons/icon_paint.h"
#include "ui/kit/pc_gradient.h"
#include "ui/kit/style_kit_ios.h"

namespace ui::kit {

using gfx::Path;
using gfx::Point;
using namespace icon;

namespace {

// A metronome: the pendulum, then the trapezoid body with its arched top and dipping
// base. Points run: top right, base right, base curve start, base curve end, base left,
// top left.
struct Metronome {
    // The constants below fill these members by position, so swapping two Point members would
    // still compile but move the corners.
    Point pendulumFrom, pendulumTo;
    Point topRight, baseRight, baseCurveStart, baseCurveEnd, baseLeft, topLeft;
    // Control points follow the direction of travel: the base runs right to left, so baseControl1
    // is the right-hand one, while the arch runs left to right and archControl1 is the left-hand
    // one.
    Point baseControl1, baseControl2, archControl1, archControl2;
    double width;
};

void drawMetronome(gfx::Canvas& canvas, const Metronome& m) {
    const gfx::Color color = StyleKitIOS::mainTintColor();
    stroke(canvas, polyline({m.pendulumFrom, m.pendulumTo}), color,
           strokeStyle(m.width, gfx::LineCap::Round, kOutlineMiterLimit));
    Path body;
    body.moveTo(m.topRight);
    body.lineTo(m.baseRight);
    body.lineTo(m.baseCurveStart);
    // Both controls share one height, so the dip reaches three quarters of the way to them: for
    // kLarge 54.9 + 0.75 * (57.27 - 54.9) = 56.68, within the 60-point image.
    body.cubicTo(m.baseControl1, m.baseControl2, m.baseCurveEnd);
    body.lineTo(m.baseLeft);
    body.lineTo(m.topLeft);
    body.cubicTo(m.archControl1, m.archControl2, m.topRight);
    body.close();
    stroke(canvas, body, color, strokeStyle(m.width));
}

// The body mirrors about x 26.01: topLeft and topRight average (15.26 + 36.76) / 2, the base
// corners do the same, and pendulumTo lies on that axis.
constexpr Metronome kLarge{
    {4, 8.4},   {26.01, 45.14}, {36.76, 5.5},   {47, 52},       {38.48, 54.9}, {13.54, 54.9},
    {5.02, 52}, {15.26, 5.5},   {31.59, 57.27}, {20.43, 57.27}, {21.23, 1.4},  {30.79, 1.4},
    1};
constexpr Metronome kMiddle{{3, 5.87},
                            {12.21, 20.94},
                            {16.71, 4.68},
                            {21, 23.76},
                            {17.43, 24.95},
                            {6.99, 24.95},
                            {3.43, 23.76},
                            {7.71, 4.68},
                            {14.55, 25.92},
                            {9.88, 25.92},
                            {10.21, 3},
                            {14.21, 3},
                            1};
constexpr Metronome kSmall{
    {3, 3.77},     {8.12, 12.07}, {10.62, 3.12}, {13, 13.62},   {11.02, 14.28},
    {5.22, 14.28}, {3.24, 13.62}, {5.62, 3.12},  {9.42, 14.81}, {6.82, 14.81},
    {7.01, 2.19},  {9.23, 2.19},  0.75};

// Works on a by-value copy, so the shared constant is untouched. Replacing the upper end is enough
// for a mirror image because the body is symmetric and the lower end lies on its axis: for kMiddle
// 2 * 12.21 - 3 = 21.42, the x its flipped drawer passes.
constexpr Metronome flipped(Metronome m, Point pendulumFrom) {
    m.pendulumFrom = pendulumFrom;
    return m;
}

// The Glow twins' frame: the plain shapes in one layer under the accent glow.
template <typename Draw>
void withGlow(gfx::Canvas& canvas, Draw draw) {
    // Named so that it lives to the closing brace; an unnamed temporary would be gone before draw
    // ran.
    ShadowScope scope(canvas, glowShadow(), true);
    draw(canvas);
}

// The mixer's three touching bars, each clipped to its rectangle and painted with one
// accent-to-darker gradient; the middle bar runs the other way.
void drawMixerBars(gfx::Canvas& canvas) {
    const auto gradient = PCGradient::gradientWithColors(
        {StyleKitIOS::mainTintColor(), StyleKitIOS::mainTintDarkerColor()}, {0, 1});
    struct Bar {
        double y;
        bool brightAtRight;
    };
    for (const Bar& bar : {Bar{7, false}, Bar{12, true}, Bar{17, false}}) {
        const double mid = bar.y + 2.5;
        const Point left{8, mid};
        const Point right{28, mid};
        // Save and restore undo the clip after each bar. Without them the next clip would be
        // intersected with the previous rectangle, and since the bars meet only along an edge, the
        // later ones would vanish.
        canvas.save();
        canvas.clipToRect({8, bar.y, 20, 5});
        canvas.drawLinearGradient(bar.brightAtRight ? gradient->linear(right, left)
                                                    : gradient->linear(left, right));
        canvas.restore();
    }
}

}  // namespace

void PlayerIcons::drawMixerIcon(gfx::Canvas& canvas) {
    drawMixerBars(canvas);
}

void PlayerIcons::drawMixerIconGlow(gfx::Canvas& canvas) {
    withGlow(canvas, drawMixerBars);
}

void PlayerIcons::drawMetronomeIconLarge(gfx::Canvas& canvas) {
    drawMetronome(canvas, kLarge);
}

void PlayerIcons::drawMetronomeIconLargeFlipped(gfx::Canvas& canvas) {
    drawMetronome(canvas, flipped(kLarge, {48, 8.4}));
}

void PlayerIcons::drawMetronomeIcon(gfx::Canvas& canvas) {
    drawMetronome(canvas, kMiddle);
}

void PlayerIcons::drawMetronomeIconFlipped(gfx::Canvas& canvas) {
    drawMetronome(canvas, flipped(kMiddle, {21.42, 5.87}));
}

void PlayerIcons::drawMetronomeIconSmall(gfx::Canvas& canvas) {
    drawMetronome(canvas, kSmall);
}

void PlayerIcons::drawMetronomeIconSmallGlow(gfx::Canvas& canvas) {
    withGlow(canvas, [](gfx::Canvas& c) { drawMetronomeIconSmall(c); });
}

void PlayerIcons::drawMacMixerIcon(gfx::Canvas& canvas) {
    struct Slider {
        double y, gapFrom, gapTo;
    };
    const gfx::Color track = StyleKitIOS::foregroundColor();
    const gfx::Color knob = StyleKitIOS::foregroundDarkColor();
    // Square caps add half the width, 0.5, at each end. A track part drawn to gapFrom 23.5 thus
    // reaches x 24, exactly the knob's left edge, and the part from gapTo 27.5 starts at 27, its
    // right edge.
    const gfx::StrokeStyle square = strokeStyle(1, gfx::LineCap::Square, kOutlineMiterLimit);
    for (const Slider& s :
         {Slider{6.5, 23.5, 27.5}, Slider{14.5, 9.5, 13.5}, Slider{22.5, 17.5, 21.5}}) {
        stroke(canvas, polyline({{5.5, s.y}, {s.gapFrom, s.y}}), track, square);
        stroke(canvas, polyline({{s.gapTo, s.y}, {31.5, s.y}}), track, square);
        // The gap is 4 wide and the knob 3, so half a point of offset centres it. For y 6.5 the
        // squares cover y 3..6 and 7..10, leaving the track's own row 6..7 open between them.
        const double x = s.gapFrom + 0.5;
        fill(canvas, Path::rect({x, s.y - 3.5, 3, 3}), knob, gfx::FillRule::EvenOdd);
        fill(canvas, Path::rect({x, s.y + 0.5, 3, 3}), knob, gfx::FillRule::EvenOdd);
    }
}

void PlayerIcons::drawDefaultMixerIcon(gfx::Canvas& canvas) {
    const gfx::Color color = StyleKitIOS::mainTintColor();
    // The radii step down by thirds of 11. With half the stroke added, the largest ring reaches
    // 11.5 from the centre at 12 and stays inside the 24 x 24 image.
    for (const double r : {11.0, 7.33, 3.67}) {
        // Four cubics from the lowest point, as the ellipse helper starts at the right.
        constexpr double k = 0.5522847498;
        const double c = 12, d = r * k;
        Path ring;
        ring.moveTo({c, c + r});
        ring.cubicTo({c - d, c + r}, {c - r, c + d}, {c - r, c});
        ring.cubicTo({c - r, c - d}, {c - d, c - r}, {c, c - r});
        ring.cubicTo({c + d, c - r}, {c + r, c - d}, {c + r, c});
        ring.cubicTo({c + r, c + d}, {c + d, c + r}, {c, c + r});
        ring.close();
        stroke(canvas, ring, color, strokeStyle(1, gfx::LineCap::Butt, kOutlineMiterLimit));
    }
}

void PlayerIcons::drawDrumsIcon(gfx::Canvas& canvas) {
    const gfx::Color color = StyleKitIOS::mainTintColor();
    const gfx::StrokeStyle outline = strokeStyle(1, gfx::LineCap::Butt, kOutlineMiterLimit);
    const gfx::StrokeStyle square = strokeStyle(1, gfx::LineCap::Square, kOutlineMiterLimit);
    Path head;
    head.moveTo({15, 15.69});
    head.cubicTo({21.9, 15.69}, {27.5, 13.63}, {27.5, 11.09});
    head.cubicTo({27.5, 8.56}, {21.9, 6.5}, {15, 6.5});
    head.cubicTo({8.1, 6.5}, {2.5, 8.56}, {2.5, 11.09});
    head.cubicTo({2.5, 13.63}, {8.1, 15.69}, {15, 15.69});
    head.close();
    stroke(canvas, head, color, outline);
    Path rim;
    // Left open on purpose of shape: closing it would draw a straight chord across the shell
    // between its two ends.
    rim.moveTo({2.5, 18.91});
    rim.cubicTo({2.5, 21.44}, {8.1, 23.5}, {15, 23.5});
    rim.cubicTo({21.9, 23.5}, {27.5, 21.44}, {27.5, 18.91});
    stroke(canvas, rim, color, outline);
    stroke(canvas, polyline({{2.5, 11.32}, {2.5, 18.68}}), color, square);
    stroke(canvas, thereAndBack({27.5, 11.09}, {27.5, 18.91}), color, square);
    stroke(canvas, thereAndBack({5.83, 14.31}, {5.83, 21.89}), color, square);
    stroke(canvas, thereAndBack({15, 15.69}, {15, 23.5}), color, square);
    stroke(canvas, thereAndBack({24.17, 14.31}, {24.17, 22.12}), color, square);
}

std::span<const IconImageRow> playerIconImages() {
    using namespace icon_rows;
    using I = PlayerIcons;
    // Static, so the span returned below stays valid after the call. Sizes are written by hand and
    // must match the drawer's coordinates: the rings centred on 12 need their 24 x 24 row.
    static constexpr IconImageRow rows[] = {
        plain<&I::drawTrumpetIcon>("TrumpetIcon", {32, 32}),
        plain<&I::drawTrumpetIconSmall>("TrumpetIconSmall", {20, 20}),
        plain<&I::drawGuitarIconSmall>("GuitarIconSmall", {20, 20}),
        plain<&I::drawMaracasIconSmall>("MaracasIconSmall", {20, 20}),
        plain<&I::drawDrumsIcon>("DrumsIcon", {30, 30}),
        plain<&I::drawPracticeIcon>("PracticeIcon", {36, 30}),
        plain<&I::drawPracticeIconGlow>("PracticeIconGlow", {36, 30}),
        plain<&I::drawPracticeIconLight>("PracticeIconLight", {36, 30}),
        plain<&I::drawDefaultMixerIcon>("DefaultMixerIcon", {24, 24}),
        plain<&I::drawMacMixerIcon>("MacMixerIcon", {36, 30}),
        plain<&I::drawMixerIcon>("MixerIcon", {36, 30}),
        plain<&I::drawMixerIconGlow>("MixerIconGlow", {36, 30}),
        plain<&I::drawMetronomeIconLarge>("MetronomeIconLarge", {52, 60}),
        plain<&I::drawMetronomeIconLargeFlipped>("MetronomeIconLargeFlipped", {52, 60}),
        plain<&I::drawMetronomeIcon>("MetronomeIcon", {24, 30}),
        plain<&I::drawMetronomeIconFlipped>("MetronomeIconFlipped", {24, 30}),
        plain<&I::drawMetronomeIconSmall>("MetronomeIconSmall", {16, 17}),
        plain<&I::drawMetronomeIconSmallGlow>("MetronomeIconSmallGlow", {16, 17}),
        plain<&I::drawBassClefIcon>("BassClefIcon", {32, 32}),
        plain<&I::drawTrebleClefIcon>("TrebleClefIcon", {32, 32}),
        plain<&I::drawTrebleClefIconSmall>("TrebleClefIconSmall", {16, 24}),
        plain<&I::drawTrebleClefIconSmallGlow>("TrebleClefIconSmallGlow", {16, 24}),
    };
    return rows;
}

}  // namespace ui::kit
