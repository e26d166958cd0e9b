#include "ui/chords/music_glyphs.h"

#include "ui/kit/icons/clef_shapes.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace ui::chords {
namespace {

// Outlines are built in staff spaces with the origin at the glyph's left edge on its
// staff line (y down), then mapped to the canvas.
struct Outline {
    gfx::Path path;
    gfx::FillRule rule = gfx::FillRule::NonZero;
};

// A closed polygon wound clockwise on screen, so overlapping parts add up under the
// non-zero rule.
void addPolygon(gfx::Path& path, std::vector<gfx::Point> points) {
    double area = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const gfx::Point& a = points[i];
        const gfx::Point& b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) {
        std::reverse(points.begin(), points.end());
    }
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        path.lineTo(points[i]);
    }
    path.close();
}

// A bar from x0 to x1 of vertical thickness `t`, its centre line rising by `rise`.
void addSlantedBar(gfx::Path& path, double x0, double x1, double centreY, double t, double rise) {
    addPolygon(path, {{x0, centreY + rise / 2 - t / 2},
                      {x1, centreY - rise / 2 - t / 2},
                      {x1, centreY - rise / 2 + t / 2},
                      {x0, centreY + rise / 2 + t / 2}});
}

// An ellipse with semi-axes a and b turned by `angleDeg` (negative: counter-clockwise
// on screen) around `centre`.
void addTurnedEllipse(gfx::Path& path, gfx::Point centre, double a, double b, double angleDeg) {
    const double phi = angleDeg * std::numbers::pi / 180;
    const double c = std::cos(phi), s = std::sin(phi);
    gfx::Transform t{a * c, a * s, -b * s, b * c, centre.x, centre.y};
    const gfx::Path unit = gfx::Path::ellipse({-1, -1, 2, 2}).transformed(t);
    for (const gfx::Path::Element& e : unit.elements()) {
        switch (e.kind) {
            case gfx::Path::Kind::Move:
                path.moveTo(e.points[0]);
                break;
            case gfx::Path::Kind::Line:
                path.lineTo(e.points[0]);
                break;
            case gfx::Path::Kind::Cubic:
                path.cubicTo(e.points[0], e.points[1], e.points[2]);
                break;
            case gfx::Path::Kind::Close:
                path.close();
                break;
        }
    }
}

Outline wholeNote() {
    Outline o{{}, gfx::FillRule::EvenOdd};
    o.path.addEllipse({0, -0.53, 1.53, 1.06});
    addTurnedEllipse(o.path, {0.765, 0}, 0.42, 0.24, -55);
    return o;
}

void addFlat(gfx::Path& path, double x) {
    path.addRect({x, -1.75, 0.11, 2.33});
    path.moveTo({x + 0.11, -0.02});
    path.cubicTo({x + 0.4, -0.42}, {x + 0.82, -0.42}, {x + 0.78, -0.08});
    path.cubicTo({x + 0.74, 0.22}, {x + 0.4, 0.42}, {x + 0.11, 0.58});
    path.close();
    path.moveTo({x + 0.11, 0.12});
    path.cubicTo({x + 0.3, -0.17}, {x + 0.6, -0.22}, {x + 0.58, -0.02});
    path.cubicTo({x + 0.56, 0.16}, {x + 0.35, 0.32}, {x + 0.11, 0.44});
    path.close();
}

Outline flat(int count) {
    Outline o{{}, gfx::FillRule::EvenOdd};
    for (int i = 0; i < count; ++i) {
        addFlat(o.path, 0.72 * i);
    }
    return o;
}

Outline sharp() {
    Outline o;
    o.path.addRect({0.2, -1.25, 0.1, 2.65});
    o.path.addRect({0.55, -1.4, 0.1, 2.65});
    addSlantedBar(o.path, 0, 0.85, -0.42, 0.32, 0.25);
    addSlantedBar(o.path, 0, 0.85, 0.42, 0.32, 0.25);
    return o;
}

Outline natural() {
    Outline o;
    o.path.addRect({0, -1.35, 0.1, 1.9});
    o.path.addRect({0.52, -0.55, 0.1, 1.9});
    addSlantedBar(o.path, 0, 0.62, -0.36, 0.3, 0.15);
    addSlantedBar(o.path, 0, 0.62, 0.4, 0.3, 0.15);
    return o;
}

Outline doubleSharp() {
    Outline o;
    constexpr double w = 0.9, t = 0.14, corner = 0.3;
    addPolygon(o.path, {{t, -w / 2}, {w, w / 2 - t}, {w - t, w / 2}, {0, -w / 2 + t}});
    addPolygon(o.path, {{w - t, -w / 2}, {w, -w / 2 + t}, {t, w / 2}, {0, w / 2 - t}});
    for (const gfx::Point at :
         {gfx::Point{0, -w / 2}, gfx::Point{w - corner, -w / 2}, gfx::Point{0, w / 2 - corner},
          gfx::Point{w - corner, w / 2 - corner}}) {
        o.path.addRect({at.x, at.y, corner, corner});
    }
    return o;
}

// The icons' clefs, set on their line: `unit` staff spaces per icon unit, the icon's
// left edge and line at (left, line).
Outline clef(const gfx::Path& icon, double unit, double left, double line) {
    return {icon.transformed({unit, 0, 0, unit, -left * unit, -line * unit}),
            gfx::FillRule::NonZero};
}

Outline buildOutline(MusicGlyph glyph) {
    switch (glyph) {
        case MusicGlyph::TrebleClef:
            // Seven staff spaces tall, the loop round the G line.
            return clef(ui::kit::icon::trebleClefShape(), 7.0 / 30, 10, 20.3);
        case MusicGlyph::BassClef:
            // The dots in the two spaces either side of the F line.
            return clef(ui::kit::icon::bassClefShape(), 0.147, 6, 11.6);
        case MusicGlyph::WholeNote:
            return wholeNote();
        case MusicGlyph::Flat:
            return flat(1);
        case MusicGlyph::DoubleFlat:
            return flat(2);
        case MusicGlyph::Natural:
            return natural();
        case MusicGlyph::Sharp:
            return sharp();
        case MusicGlyph::DoubleSharp:
            return doubleSharp();
    }
    return {};
}

constexpr int kGlyphCount = static_cast<int>(MusicGlyph::DoubleSharp) + 1;

// The outlines never change: each is built once (the clefs' tapered strokes are costly)
// and every card draws from the same paths.
const Outline& outlineOf(MusicGlyph glyph) {
    static const std::array<Outline, kGlyphCount> outlines = [] {
        std::array<Outline, kGlyphCount> all;
        for (int i = 0; i < kGlyphCount; ++i) {
            all[static_cast<std::size_t>(i)] = buildOutline(static_cast<MusicGlyph>(i));
        }
        return all;
    }();
    const int index = static_cast<int>(glyph);
    static const Outline none;
    return index >= 0 && index < kGlyphCount ? outlines[static_cast<std::size_t>(index)] : none;
}

}  // namespace

QString musicGlyphCharacter(MusicGlyph glyph) {
    char32_t code = 0;
    switch (glyph) {
        case MusicGlyph::TrebleClef:
            code = 0x1D11E;
            break;
        case MusicGlyph::BassClef:
            code = 0x1D122;
            break;
        case MusicGlyph::WholeNote:
            code = 0x1D15D;
            break;
        case MusicGlyph::Flat:
            code = 0x266D;
            break;
        case MusicGlyph::Natural:
            code = 0x266E;
            break;
        case MusicGlyph::Sharp:
            code = 0x266F;
            break;
        case MusicGlyph::DoubleFlat:
            code = 0x1D12B;
            break;
        case MusicGlyph::DoubleSharp:
            code = 0x1D12A;
            break;
    }
    return QString::fromUcs4(&code, 1);
}

double musicGlyphStaffLine(MusicGlyph glyph) {
    // The cards set a note's line top 1.485 u (p + 1) above the middle for position p,
    // whose line lies 10.5 u - 1.5 u p below it: 0.99 em at the middle of the range.
    switch (glyph) {
        case MusicGlyph::TrebleClef:
            return 8.8 / 12;  // drawn 5.8 u above the middle, G line 3 u below
        case MusicGlyph::BassClef:
            return 2.8 / 12;  // drawn 2.8 u above the F line
        default:
            return 0.99;
    }
}

double musicGlyphWidth(MusicGlyph glyph) {
    const gfx::Rect b = outlineOf(glyph).path.controlBounds();
    return (b.x + b.width) / 4;
}

void drawMusicGlyph(gfx::Canvas& canvas, MusicGlyph glyph, gfx::Point topLeft, double sizePt) {
    if (!(sizePt > 0) || !std::isfinite(sizePt)) {
        return;
    }
    const double space = sizePt / 4;
    const Outline& outline = outlineOf(glyph);
    const gfx::Transform place{space, 0,         0,
                               space, topLeft.x, topLeft.y + musicGlyphStaffLine(glyph) * sizePt};
    canvas.fillPath(outline.path.transformed(place), outline.rule);
}

}  // namespace ui::chords
