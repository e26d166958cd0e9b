/*
 * Paints instrument, tab bar, share, add and selection icons from fixed point coordinates, and
 * lists the image rows through which they are rendered. A drawer turns its flag into a colour,
 * opens a ShadowScope when the icon has a shadow, and then strokes and fills its shapes inside
 * that scope. Shapes that repeat within an icon are built once and moved. The row table at the end
 * ties a drawer to its name, canvas size and flag kind, so coordinates and canvas size have to be
 * changed together.
 */
#include "ui/kit/icons/instrument_icons.h"

#include "ui/kit/icons/icon_paint.h"
#include "ui/kit/style_kit_ios.h"

namespace ui::kit {

using gfx::Path;
using gfx::Rect;
using namespace icon;

namespace {

// The colour is set once for the whole list and each rectangle is filled on its own. Where bars
// cross, the colour is painted twice, which would show only with a translucent colour.
void fillRects(gfx::Canvas& canvas, std::initializer_list<Rect> rects, const gfx::Color& color) {
    canvas.setFillColor(color);
    for (const Rect& r : rects) {
        canvas.fillPath(Path::rect(r));
    }
}

void fillOvals(gfx::Canvas& canvas, std::initializer_list<Rect> rects, const gfx::Color& color) {
    canvas.setFillColor(color);
    for (const Rect& r : rects) {
        canvas.fillPath(Path::ellipse(r));
    }
}

// An ellipse given by its centre and two conjugate half-diameters, four cubics starting
// at centre + u; a rotated or sheared oval in one path.
Path conjugateEllipse(gfx::Point c, gfx::Point u, gfx::Point v) {
    // Handle length of a quarter circle as one cubic. It holds for slanted ovals too, because a
    // conjugate-diameter ellipse is an affine image of a circle and cubics keep their shape under
    // affine maps.
    constexpr double k = 0.5522847498;
    const auto at = [c](double a, gfx::Point p, double b, gfx::Point q) {
        return gfx::Point{c.x + a * p.x + b * q.x, c.y + a * p.y + b * q.y};
    };
    // Visits centre + u, + v, - u, - v and returns to the start. With centre (10, 27.75), u (0.63,
    // 3.05) and v (4.46, -0.82) these are (10.63, 30.8), (14.46, 26.93), (9.37, 24.7) and (5.54,
    // 28.57).
    Path p;
    p.moveTo(at(1, u, 0, v));
    p.cubicTo(at(1, u, k, v), at(k, u, 1, v), at(0, u, 1, v));
    p.cubicTo(at(-k, u, 1, v), at(-1, u, k, v), at(-1, u, 0, v));
    p.cubicTo(at(-1, u, -k, v), at(-k, u, -1, v), at(0, u, -1, v));
    p.cubicTo(at(k, u, -1, v), at(1, u, -k, v), at(1, u, 0, v));
    p.close();
    return p;
}

// The whole-note head of the scales icon: an oval with a tilted oval hole, centred on
// the staff line at y 21.
Path wholeNoteHead() {
    // The oval's centre is 4 + 8.75 / 2 = 8.375 and 18.5 + 5.25 / 2 = 21.125, the same centre the
    // counter uses; move both together. The counter is simply a second subpath, so the caller has
    // to fill with the even-odd rule to get the hole.
    Path head = Path::ellipse({4, 18.5, 8.75, 5.25});
    // The counter leans forward like an engraved whole note's.
    append(head, conjugateEllipse({8.375, 21.125}, {1.55, -1.05}, {0.75, 1.05}));
    return head;
}

}  // namespace

void InstrumentIcons::drawPianoIcon(gfx::Canvas& canvas, bool selected, bool glow) {
    const gfx::Color color = selectedColor(selected);
    ShadowScope scope(canvas, glowShadow(glow), true);
    // Frame edges lie on half points so that a stroke 1 wide covers whole points: the left edge at
    // 6.5 paints x 6 to 7.
    stroke(canvas, roundedRect({6.5, 5.5, 20, 21}, 1), color);
    // Each black key is 3 wide and the divider below it 1 wide on the same centre: 10 to 13 and 11
    // to 12 share x 11.5. The keys stop at y 18, exactly where the dividers start, and the
    // dividers run on to the middle of the frame's bottom stroke so that no gap shows.
    fillRects(canvas, {{10, 5.5, 3, 12.5}, {15, 5.5, 3, 12.5}, {20, 5.5, 3, 12.5}}, color);
    fillRects(canvas, {{11, 18, 1, 8.5}, {16, 18, 1, 8.5}, {21, 18, 1, 8.5}}, color);
}

void InstrumentIcons::drawGuitarNeckIcon(gfx::Canvas& canvas, bool selected, bool glow) {
    const gfx::Color color = selectedColor(selected);
    ShadowScope scope(canvas, glowShadow(glow), true);
    stroke(canvas, roundedRect({6.5, 5.5, 20, 21}, 1), color);
    fillRects(canvas, {{10, 5.5, 1, 21}, {14, 5.5, 1, 21}, {18, 5.5, 1, 21}, {22, 5.5, 1, 21}},
              color);
    fillRects(canvas, {{7, 12, 20, 1}, {6.5, 19, 20, 1}}, color);
    // Each dot is centred on a string and between frets. The first, at 8.5 + 2 = 10.5, sits on the
    // string covering x 10 to 11, and its centre y 23 lies below the fret at 19 to 20.
    fillOvals(canvas, {{8.5, 21, 4, 4}, {12.5, 14, 4, 4}, {20.5, 7, 4, 4}}, color);
}

void InstrumentIcons::drawScalesIcon(gfx::Canvas& canvas, bool selected, bool glow) {
    const gfx::Color color = selectedColor(selected);
    ShadowScope scope(canvas, glowShadow(glow), true);
    // Five staff lines, 5 apart and 0.5 thick.
    for (const double top : {6.0, 11.0, 16.0, 21.0, 26.0}) {
        fill(canvas, polygon({{3, top}, {29, top}, {29, top + 0.5}, {3, top + 0.5}}), color,
             gfx::FillRule::EvenOdd);
    }
    const Path first = wholeNoteHead();
    // Each head moves up by 5, one staff space, so the three sit on the lines at y 21, 16 and 11.
    // `third` starts from `second`, so its total shift is (15.25, -10) and its right edge reaches
    // 28, still short of the staff's end at 29.
    const Path second = moved(first, 7.75, -5);
    const Path third = moved(second, 7.5, -5);
    for (const Path* head : {&first, &second, &third}) {
        fill(canvas, *head, color, gfx::FillRule::EvenOdd);
        // The outline adds 0.25 outside the head and takes 0.25 from the counter all round, so
        // changing its width changes both.
        stroke(canvas, *head, color, strokeStyle(0.5, gfx::LineCap::Butt, kOutlineMiterLimit));
    }
}

void InstrumentIcons::drawGuitarNeckIconSmall(gfx::Canvas& canvas, bool dark) {
    const gfx::Color color = darkColor(dark);
    stroke(canvas, roundedRect({2.5, 2.5, 15, 15}, 0.5), color);
    fillRects(canvas, {{5, 2.5, 1, 15}, {8, 2.5, 1, 15}, {11, 2.5, 1, 15}, {14, 2.5, 1, 15}},
              color);
    fillRects(canvas, {{3, 7, 15, 1}, {2.5, 12, 15, 1}}, color);
    // The same fingering as the large icon: strings four, two and one from top to bottom, with
    // dots 3 wide centred at x 14.5, 8.5 and 5.5.
    fillOvals(canvas, {{13, 3.5, 3, 3}, {7, 8.5, 3, 3}, {4, 13.5, 3, 3}}, color);
}

void InstrumentIcons::drawPianoIconSmall(gfx::Canvas& canvas, bool dark) {
    const gfx::Color color = darkColor(dark);
    stroke(canvas, roundedRect({1.5, 2.5, 16, 15}, 1), color);
    // Keys 3 wide repeat every 4 points, and the dividers below again share their centres, such as
    // 5.5 for the first pair.
    fillRects(canvas, {{4, 2.5, 3, 9.5}, {8, 2.5, 3, 9.5}, {12, 2.5, 3, 9.5}}, color);
    fillRects(canvas, {{5, 12, 1, 5.5}, {9, 12, 1, 5.5}, {13, 12, 1, 5.5}}, color);
}

void InstrumentIcons::drawMoreTabIcon(gfx::Canvas& canvas, bool selectedTab) {
    const gfx::Color color = selectedTabColor(selectedTab);
    ShadowScope scope(canvas, glowShadow(selectedTab), true);
    // Three circles 7 wide with gaps of 4 leave 3.5 points free at both sides of the 36-point
    // canvas.
    for (const double x : {3.5, 14.5, 25.5}) {
        stroke(canvas, Path::ellipse({x, 14, 7, 7}), color);
    }
}

void InstrumentIcons::drawSongsTabIcon(gfx::Canvas& canvas, bool selectedTab) {
    const gfx::Color color = selectedTabColor(selectedTab);
    const gfx::StrokeStyle outline = strokeStyle(1, gfx::LineCap::Butt, kOutlineMiterLimit);
    ShadowScope scope(canvas, glowShadow(selectedTab), true);
    // The head's four given points are the ends of two conjugate diameters.
    const Path head = conjugateEllipse({10, 27.75}, {0.63, 3.05}, {4.46, -0.82});
    stroke(canvas, head, color, outline);
    // The shift places the second head's right edge at about x 29.47, on the right stem, just as
    // the first head's edge at about 14.5 meets the left stem.
    stroke(canvas, moved(head, 14.97, -1.91), color, outline);
    // One open path runs up the left stem, along the slanted beam and down the right stem, with a
    // small cubic softening each upper corner. It stays open so that no line joins the two heads.
    Path stems;
    stems.moveTo({14.5, 27});
    stems.lineTo({14.5, 7.59});
    stems.cubicTo({14.5, 7.3}, {14.7, 7.12}, {14.95, 7.08});
    stems.lineTo({29.03, 5.04});
    stems.cubicTo({29.28, 5}, {29.48, 5.3}, {29.48, 5.58});
    stems.lineTo({29.48, 24.96});
    stroke(canvas, stems, color, outline);
    // The second beam stops half a point short of each stem; the square caps add that half point,
    // bringing it to the stem centres.
    stroke(canvas, polyline({{15, 12.68}, {29, 10.76}}), color,
           strokeStyle(1, gfx::LineCap::Square, kOutlineMiterLimit));
}

void InstrumentIcons::drawPlaylistsTabIcon(gfx::Canvas& canvas, bool selectedTab) {
    constexpr double ox = 18, oy = 17.19;
    const gfx::Color color = selectedTabColor(selectedTab);
    canvas.save();
    // The origin moves to (ox, oy), and each shape subtracts the same amount, so an x of 12 is
    // drawn at 12 - 18 + 18 = 12. A shape added here needs the same subtraction.
    canvas.translate(ox, oy);
    {
        // The inner block ends the shadow scope, with its layer and its own restore, before the
        // outer restore below. Without the block the scope would outlive that restore and the
        // saved states would unwind in the wrong order.
        ShadowScope scope(canvas, glowShadow(selectedTab), true);
        for (const double y : {9.5, 17.5, 25.5}) {
            stroke(canvas, polyline({{12 - ox, y - oy}, {30.5 - ox, y - oy}}), color,
                   strokeStyle(1, gfx::LineCap::Round));
        }
        // Ten points alternate between the star's tips and the notches between them, starting at
        // the top tip. Copies 8 apart match the spacing of the three lines.
        const Path star = moved(polygon({{7, 6},
                                         {7.71, 8.31},
                                         {10, 8.31},
                                         {8.15, 9.72},
                                         {8.82, 12},
                                         {7, 10.68},
                                         {5.18, 12},
                                         {5.85, 9.72},
                                         {4, 8.31},
                                         {6.29, 8.31}}),
                                -ox, -oy);
        for (const double dy : {0.0, 8.0, 16.0}) {
            fill(canvas, moved(star, 0, dy), color, gfx::FillRule::EvenOdd);
        }
    }
    canvas.restore();
}

namespace {

void drawShareShapes(gfx::Canvas& canvas, const gfx::Color& color) {
    const gfx::StrokeStyle round = strokeStyle(1, gfx::LineCap::Round);
    Path box;
    // The box starts and ends at its top edge, leaving x 14 to 19 open for the arrow shaft, which
    // rises through the middle at 16.5.
    box.moveTo({14, 9.5});
    box.lineTo({8, 9.5});
    box.cubicTo({7.72, 9.5}, {7.5, 9.72}, {7.5, 10});
    box.lineTo({7.5, 27});
    box.cubicTo({7.5, 27.28}, {7.72, 27.5}, {8, 27.5});
    box.lineTo({25, 27.5});
    box.cubicTo({25.28, 27.5}, {25.5, 27.28}, {25.5, 27});
    box.lineTo({25.5, 10});
    box.cubicTo({25.5, 9.72}, {25.28, 9.5}, {25, 9.5});
    box.lineTo({19, 9.5});
    stroke(canvas, box, color, round);
    stroke(canvas, polyline({{16.5, 17.5}, {16.5, 2}}), color, round);
    Path head;
    head.moveTo({12.5, 5.5});
    head.lineTo({16, 2});
    // Both control points sit on the would-be tip (16.5, 1.5), which blunts it: the curve's
    // highest point is y 1.625.
    head.cubicTo({16.5, 1.5}, {16.5, 1.5}, {17, 2});
    head.lineTo({20.5, 5.5});
    stroke(canvas, head, color, round);
}

}  // namespace

void InstrumentIcons::drawShareIcon(gfx::Canvas& canvas) {
    drawShareShapes(canvas, StyleKitIOS::mainTintColor());
}

void InstrumentIcons::drawShareIconLight(gfx::Canvas& canvas) {
    drawShareShapes(canvas, StyleKitIOS::foregroundColor());
}

void InstrumentIcons::drawAddIcon(gfx::Canvas& canvas) {
    const gfx::Color color = StyleKitIOS::mainTintColor();
    const gfx::StrokeStyle round = strokeStyle(1, gfx::LineCap::Round);
    // Two strokes of equal length, 19, cross at their midpoints (15.5, 16.5).
    stroke(canvas, polyline({{6, 16.5}, {25, 16.5}}), color, round);
    stroke(canvas, polyline({{15.5, 7}, {15.5, 26}}), color, round);
}

void InstrumentIcons::drawSelectionDot26(gfx::Canvas& canvas) {
    // A single shape needs no transparency layer to cast a single shadow. The disc keeps a margin
    // of 4 on each side of the 26-point canvas, which leaves room for the blur; the 30-point dot
    // keeps the same margin around a disc of 22.
    ShadowScope scope(canvas, dropShadow(), false);
    fill(canvas, Path::ellipse({4, 4, 18, 18}), StyleKitIOS::mainTintColor());
}

void InstrumentIcons::drawSelectionDot30(gfx::Canvas& canvas) {
    ShadowScope scope(canvas, dropShadow(), false);
    fill(canvas, Path::ellipse({4, 4, 22, 22}), StyleKitIOS::mainTintColor());
}

std::span<const IconImageRow> instrumentIconImages() {
    using namespace icon_rows;
    using I = InstrumentIcons;
    using P = IconParameters;
    // Static storage keeps the returned span valid for the life of the program. The compiler
    // checks a drawer's signature against its row helper, but SelectedTab, Selected and Dark share
    // one signature, so the kind given to oneFlag has to be matched to the drawer by hand.
    static constexpr IconImageRow rows[] = {
        selectedGlow<&I::drawPianoIcon>("PianoIcon", {32, 32}),
        selectedGlow<&I::drawGuitarNeckIcon>("GuitarNeckIcon", {32, 32}),
        selectedGlow<&I::drawScalesIcon>("ScalesIcon", {32, 32}),
        oneFlag<&I::drawMoreTabIcon>("MoreTabIcon", {36, 36}, P::SelectedTab,
                                     IconExtraStep::OriginalColors),
        oneFlag<&I::drawSongsTabIcon>("SongsTabIcon", {36, 36}, P::SelectedTab,
                                      IconExtraStep::OriginalColors),
        oneFlag<&I::drawPlaylistsTabIcon>("PlaylistsTabIcon", {36, 36}, P::SelectedTab,
                                          IconExtraStep::OriginalColors),
        oneFlag<&I::drawForumsTabIcon>("ForumsTabIcon", {36, 36}, P::SelectedTab,
                                       IconExtraStep::OriginalColors),
        oneFlag<&I::drawNumberSystemIcon>("NumberSystemIcon", {32, 32}, P::Selected),
        oneFlag<&I::drawClassicFontIcon>("ClassicFontIcon", {32, 32}, P::Selected),
        oneFlag<&I::drawGuitarNeckIconSmall>("GuitarNeckIconSmall", {20, 20}, P::Dark),
        oneFlag<&I::drawPianoIconSmall>("PianoIconSmall", {20, 20}, P::Dark),
        oneFlag<&I::drawNumberSystemIconSmall>("NumberSystemIconSmall", {20, 20}, P::Dark),
        oneFlag<&I::drawClassicFontIconSmall>("ClassicFontIconSmall", {20, 20}, P::Dark),
        oneFlag<&I::drawTwoHandsIconSmall>("TwoHandsIconSmall", {40, 30}, P::Dark),
        oneFlag<&I::drawRightHandIconSmall>("RightHandIconSmall", {30, 30}, P::Dark),
        oneFlag<&I::drawLeftHandIconSmall>("LeftHandIconSmall", {30, 30}, P::Dark),
        plain<&I::drawYouTubeIcon>("YouTubeIcon", {50, 50}),
        plain<&I::drawSafariIcon>("SafariIcon", {50, 50}),
        plain<&I::drawTransposingInstrumentsIcon>("TransposingInstrumentsIcon", {24, 24}),
        plain<&I::drawRepeatsIconLarge>("RepeatsIconLarge", {50, 50}),
        plain<&I::drawWebBackIcon>("WebBackIcon", {30, 30}),
        plain<&I::drawWebForwardIcon>("WebForwardIcon", {30, 30}),
        plain<&I::drawTwoHandsIcon>("TwoHandsIcon", {46, 32}),
        plain<&I::drawLeftHandIcon>("LeftHandIcon", {36, 32}),
        plain<&I::drawRightHandIcon>("RightHandIcon", {36, 32}),
        plain<&I::drawWebHomeIcon>("WebHomeIcon", {30, 30}),
        plain<&I::drawWebReloadIcon>("WebReloadIcon", {30, 30}),
        plain<&I::drawLoopingIcon>("LoopingIcon", {36, 30}),
        plain<&I::drawShareIcon>("ShareIcon", {33, 32}),
        plain<&I::drawShareIconLight>("ShareIconLight", {33, 32}),
        plain<&I::drawAddIcon>("AddIcon", {32, 32}),
        plain<&I::drawSelectionDot26>("SelectionDot26", {26, 26}),
        plain<&I::drawSelectionDot30>("SelectionDot30", {30, 30}),
    };
    return rows;
}

}  // namespace ui::kit
