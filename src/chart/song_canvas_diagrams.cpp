// Chord diagrams on the chart: guitar and ukulele grids at each chord, piano keyboards
// stacked in the space of their bar.
#include "chart/chart_fonts.h"
#include "chart/song_canvas.h"

#include "chords/diagram_codes.h"
#include "glyphs/glyph_kit.h"

#include <algorithm>

namespace chart {
namespace {

using Kit = glyphs::ZuzaDazazIzi;

constexpr int kFretRows = 6;
// Where a guitar or ukulele grid starts under its row's top, and its fret spacing, in
// vertical units.
constexpr double kGuitarLikeTop = 7;
constexpr double kFretPitch = 19 * 1.4 / 6;
// A keyboard under the chord names: its top under the row's top and its height, both in
// vertical units, and the gap between stacked keyboards, as a share of their height.
constexpr double kKeyboardTop = 6;
constexpr double kKeyboardHeight = 22;
constexpr double kStackedShare = 0.85;
constexpr double kStackedPitch = 1.35;
constexpr int kOneHandStart = 14;  // one hand: always white keys 7 to 20
constexpr int kTintedKey = 28;     // the middle of the 28-key range
constexpr int kOctave = 14;        // key positions count half white keys

const gfx::Color& whiteKeyColor() {
    static const gfx::Color c = gfx::Color::rgba(1, 1, 1, 1);
    return c;
}
const gfx::Color& tintedKeyColor() {
    static const gfx::Color c = gfx::Color::rgba(0.917, 0.917, 0.957, 0.95);
    return c;
}
const gfx::Color& whiteKeyDotColor() {
    static const gfx::Color c = gfx::Color::rgba(0.117, 0.117, 0.549, 1);
    return c;
}
const gfx::Color& blackKeyDotColor() {
    static const gfx::Color c = gfx::Color::rgba(0.749, 0.749, 0.870, 1);
    return c;
}

int floorMod(int a, int m) {
    return ((a % m) + m) % m;
}

}  // namespace

void SongCanvas::drawGuitarChord(int index, float x, float y, bool narrow,
                                 const QStringList& codes) {
    fillGuitarLike(index, x, y, narrow, codes, false);
}

void SongCanvas::drawUkuleleChord(int index, float x, float y, bool narrow,
                                  const QStringList& codes) {
    fillGuitarLike(index, x, y, narrow, codes, true);
}

namespace {

// The geometry of a guitar or ukulele diagram at a chord's cell: its string spacing and
// its first string's x.
struct GuitarLikeFrame {
    double w = 0;
    double x0 = 0;
};

GuitarLikeFrame guitarLikeFrame(float x, double u, bool narrow, bool ukulele) {
    const int strings = ukulele ? 4 : 6;
    const double c = narrow ? (ukulele ? 10 : 9) * u : 0;
    const double left = narrow ? x : (ukulele ? x - u : x + 2 * u);
    const double w = (19 * u * 1.3 - c) / strings;
    return {w, left + 1.5 * w};
}

}  // namespace

double SongCanvas::guitarLikeRight(float x, bool narrow, bool ukulele) const {
    const GuitarLikeFrame frame = guitarLikeFrame(x, m_unitX, narrow, ukulele);
    // The last string's mark or dot reaches furthest right.
    return frame.x0 + (ukulele ? 3.3 : 5.4) * frame.w;
}

void SongCanvas::fillGuitarLike(int index, float x, float y, bool narrow, const QStringList& codes,
                                bool ukulele) {
    if (index < 0 || index >= codes.size()) {
        return;
    }
    const QString& entry = codes.at(index);
    const qsizetype equals = entry.indexOf(u'=');
    const QString position = equals < 0 ? QString() : entry.left(equals);
    const int strings = ukulele ? 4 : 6;
    // An entry without its full code shows the strings it lacks as not played.
    const QList<chords::FretString> fretted =
        chords::fretStrings(equals < 0 ? entry : entry.mid(equals + 1), strings);
    gfx::Canvas& canvas = *m_target;
    const gfx::Color& color = glyphColor();
    canvas.setFillColor(color);
    const double u = m_unitX;
    const double v = m_unitY;
    const double c = narrow ? (ukulele ? 10 : 9) * u : 0;
    const double left = narrow ? x : (ukulele ? x - u : x + 2 * u);
    const double top = narrow ? y + 10 * v : y + kGuitarLikeTop * v;
    const GuitarLikeFrame frame = guitarLikeFrame(x, u, narrow, ukulele);
    const double w = frame.w;
    const double f = (19 * v * 1.4 - c) / 6;
    const double x0 = frame.x0;
    const double fretLength = (ukulele ? 3.1 : 5.1) * w;
    for (int i = 0; i < strings; ++i) {
        canvas.fillRect({x0 + i * w, top, 0.1 * w, 5 * f});
    }
    for (int i = 0; i < kFretRows; ++i) {
        canvas.fillRect({x0, top + i * f, fretLength, 0.1 * f});
    }
    if (position == QStringLiteral("0")) {
        canvas.fillRect(ukulele ? gfx::Rect{x0, top - 0.25 * f, 3.1 * w, 0.25 * f}
                                : gfx::Rect{x0, top - 0.1 * f, 5.1 * w, 0.2 * f});
    }
    const gfx::Font marks = systemBold(0.85 * w);
    const double dot = (ukulele ? 0.5 : 0.7) * w;
    for (int i = 0; i < strings; ++i) {
        const chords::FretString& string = fretted.at(i);
        double xi = 0;
        if (ukulele) {
            xi = m_isLeftHandedGuitar ? x0 + 2.8 * w - i * w : x0 - 0.2 * w + i * w;
        } else {
            xi = m_isLeftHandedGuitar ? x0 + 4.7 * w - i * w : x0 - 0.3 * w + i * w;
        }
        if (string.kind != chords::FretString::Kind::Stopped) {
            if (!ukulele) {
                const bool open = string.kind == chords::FretString::Kind::Open;
                canvas.drawText(open ? QStringLiteral("O") : QStringLiteral("X"),
                                {xi, top - 1.1 * f}, marks);
            }
            continue;
        }
        const int space = string.space;
        canvas.fillPath(gfx::Path::ellipse({xi, top + 0.2 * f + space * f, dot, dot}));
    }
    if (position != QStringLiteral("0") && !position.isEmpty()) {
        const gfx::Font number = systemBold(1.3 * w);
        const double width = canvas.measureText(position, number).width;
        canvas.drawText(position, {left + 1.25 * w - width, top - 0.6 * f}, number);
    }
}

double SongCanvas::diagramsBottom(int chordsInBar) const {
    if (m_chordFont != 3) {
        return kGuitarLikeTop + (kFretRows - 1 + 0.1) * kFretPitch;  // the last fret's line
    }
    // The lowest keyboard of the bar, with half its outline's stroke (u / v at most 1).
    const int n = std::max(1, chordsInBar);
    const double h = n == 1 ? kKeyboardHeight : kKeyboardHeight / n * kStackedShare;
    return kKeyboardTop + (n - 1) * h * kStackedPitch + h + 0.5 * m_unitX / m_unitY;
}

namespace {

// A keyboard's left edge and width in a bar at x that is `barWidth` wide: most of the
// bar, or a fifth of the view at most, set in its middle.
struct KeyboardFrame {
    double left = 0;
    double width = 0;
};

KeyboardFrame keyboardFrame(float x, float barWidth, double u, double viewWidth) {
    double left = x + 2 * u;
    double k = 0.83 * barWidth;
    if (k > 0.2 * viewWidth) {
        k = 0.2125 * viewWidth;
        left += (barWidth - k) / 2;
    } else {
        left += 0.065 * barWidth;
    }
    return {left, k};
}

}  // namespace

double SongCanvas::pianoKeyboardRight(float x, float barWidth) const {
    // The outline is inset by half its stroke: its ink ends at the frame's right edge.
    const KeyboardFrame frame = keyboardFrame(x, barWidth, m_unitX, m_drawn.width);
    return frame.left + frame.width;
}

void SongCanvas::drawPianoChord(int index, float x, float y, float barWidth, int chordsInBar,
                                int position, bool twoHands, const QStringList& codes) {
    if (index < 0 || index >= codes.size() || chordsInBar < 1) {
        return;
    }
    const QString& entry = codes.at(index);
    const double u = m_unitX;
    const double v = m_unitY;
    const double viewWidth = m_drawn.width;
    const bool narrowBar = barWidth < viewWidth / 6;
    const KeyboardFrame frame = keyboardFrame(x, barWidth, u, viewWidth);
    const double left = frame.left;
    const double k = frame.width;
    double h = kKeyboardHeight * v;
    double top = y + kKeyboardTop * v;
    if (chordsInBar != 1) {
        h = kKeyboardHeight * v / chordsInBar * kStackedShare;
        top = y + kKeyboardTop * v + position * h * kStackedPitch;
    }
    const QList<int> keys = chords::keyPositions(entry);
    const int first = keys.isEmpty() ? 0 : keys.first();
    const int span = keys.isEmpty() ? 0 : keys.last() - first;
    const int n = span < 26 || !twoHands ? 14 : 18;
    int start = kOneHandStart;
    if (twoHands) {
        start = first - ((span < 26 ? 28 : 35) - span) / 2;
    }
    if (start % 2 != 0) {
        ++start;
    }

    gfx::Canvas& canvas = *m_target;
    const double inset = narrowBar ? 0.25 * u : 0.5 * u;
    gfx::Path outline;
    outline.moveTo({left, top});
    outline.lineTo({left, top + h});
    outline.lineTo({left + k - inset, top + h});
    outline.lineTo({left + k - inset, top});
    outline.close();
    canvas.setFillColor(Kit::stdBlackColor());
    canvas.setStrokeColor(Kit::stdBlackColor());
    canvas.fillPath(outline);
    gfx::StrokeStyle stroke;
    stroke.width = narrowBar ? 0.5 * u : u;
    stroke.join = gfx::LineJoin::Round;
    canvas.strokePath(outline, stroke);

    const double pitch = k / n;
    const double keyWidth = 0.85 * pitch;
    for (int i = 0; i < n; ++i) {
        canvas.setFillColor(start + 2 * i == kTintedKey ? tintedKeyColor() : whiteKeyColor());
        canvas.fillRect({left + i * pitch, top, keyWidth, h});
    }
    canvas.setFillColor(Kit::stdBlackColor());
    for (int j = 0; j <= n; ++j) {
        const int white = floorMod(start / 2 + j, 7);
        if (white == 0 || white == 3) {
            continue;  // no black key before a C or an F
        }
        if (j == 0) {
            canvas.fillRect({left, top, 0.4 * keyWidth, h / 2});
        } else if (j == n) {
            canvas.fillRect({left + k - pitch / 2, top, 0.5 * keyWidth, h / 2});
        } else {
            canvas.fillRect({left + j * pitch - pitch / 2, top, keyWidth, h / 2});
        }
    }
    if (entry.isEmpty()) {
        return;
    }
    const double d0 = 0.75 * keyWidth;
    double d = narrowBar ? 0.9 * (k - n) / n : d0;
    double offset = narrowBar ? 0.03 : 0.1;
    if (h <= 22 * v / 3) {
        d = (narrowBar ? 0.8 : 0.5) * (k - n) / n;
        offset = narrowBar ? 0.07 : 0.21;
    }
    for (int q : keys) {
        // A note beyond the keys drawn (one hand shows a fixed range) is marked an octave
        // nearer, on them, rather than beside the keyboard.
        while (q > start + 2 * n - 1) {
            q -= kOctave;
        }
        while (q < start - 1) {
            q += kOctave;
        }
        const bool black = chords::isBlackKey(q);
        canvas.setFillColor(black ? blackKeyDotColor() : whiteKeyDotColor());
        const double dotTop = top + (black ? 0.25 : 0.75) * h - d0 / 2;
        canvas.fillPath(
            gfx::Path::ellipse({left + pitch * (q - start) / 2 + offset * pitch, dotTop, d, d}));
    }
}

}  // namespace chart
