#pragma once

// A chart's drawing read back in pixels: each drawn thing (or each part of one) rendered
// alone from the recording of a pass, at a pixel density, for tests that ask where ink
// lies and whether two things touch.
#include "chart/chord_code_store.h"
#include "chart/song_canvas.h"

#include "gfx/file_export.h"
#include "gfx/qt_image.h"
#include "gfx/recording_canvas.h"

#include "recording_support.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace chart_test {

using Entry = gfx::RecordingCanvas::Entry;
using Kind = gfx::RecordingCanvas::Kind;

// Coverage from which a pixel reads as ink: an outline's edge runs through the pixels
// it half covers.
constexpr int kInkAlpha = 128;

// One drawn thing's pixels.
struct Ink {
    int item = 0;
    std::string what;
    QImage alpha;   // of the part of the page around it
    QPoint origin;  // the page pixel at the image's top left
    QRect bounds;   // its ink pixels on the page
    gfx::Rect box;  // what it draws, in points: its paths' and texts' boxes, clipped

    bool inkAt(int x, int y) const {
        return alpha.constScanLine(y - origin.y())[x - origin.x()] >= kInkAlpha;
    }
    // How many of its pixels are ink.
    int area() const {
        int n = 0;
        for (int y = 0; y < alpha.height(); ++y) {
            const uchar* row = alpha.constScanLine(y);
            for (int x = 0; x < alpha.width(); ++x) {
                n += row[x] >= kInkAlpha ? 1 : 0;
            }
        }
        return n;
    }
};

// Draws one recorded entry again onto `target`, in the state it was drawn in.
inline void replay(const Entry& e, gfx::Canvas& target) {
    target.save();
    if (e.state.clip) {
        target.clipToRect(*e.state.clip);
    }
    target.translate(e.state.transform.tx, e.state.transform.ty);
    target.scale(e.state.transform.a, e.state.transform.d);
    target.setFillColor(gfx::Color::rgba(0, 0, 0, 1));
    target.setStrokeColor(gfx::Color::rgba(0, 0, 0, 1));
    switch (e.kind) {
        case Kind::Fill:
            target.fillPath(e.path, e.rule);
            break;
        case Kind::Stroke:
            target.strokePath(e.path, e.stroke);
            break;
        case Kind::Text:
            target.drawText(e.text, {e.rect.x, e.rect.y}, e.font);
            break;
        default:
            break;
    }
    target.restore();
}

struct Drawing {
    QString chart;
    double width = 640;
    int mode = 0;
    float sizeY = 0;
    QStringList codes = {};  // the chord-diagram codes the chart is drawn with
    bool twoHands = false;   // piano keyboards for two hands
    QString title = QStringLiteral("Drawn Tune");
    bool editMode = false;    // as the editor draws it, its marks included
    bool leftHanded = false;  // guitar diagrams drawn for the left hand
};

// One pass of the chart into `rec`, its items and parts noted by `canvas`.
inline void drawChart(const Drawing& d, gfx::RecordingCanvas& rec, ItemCanvas& canvas) {
    model::Song song;
    song.title = d.title;
    song.composer = QStringLiteral("Some Writer");
    song.style = QStringLiteral("Medium Swing");
    song.keySignature = QStringLiteral("C");
    song.chordProgression = d.chart;
    canvas.setSong(song);
    chart::ChartSettings settings;
    settings.songViewFont = d.mode;
    settings.pianoChordsTwoHands = d.twoHands;
    settings.guitarChordsLeftHanded = d.leftHanded;
    canvas.setSettings(settings);
    canvas.setSizeY(d.sizeY);
    canvas.setEditMode(d.editMode);
    if (!d.codes.isEmpty()) {
        canvas.setChordCodeStore(std::make_shared<chart::ChordCodeStore>(
            [codes = d.codes](const chart::ChordCodeKey&) { return codes; }));
        canvas.prepareChordCodes();
    }
    const gfx::Size page{d.width, d.width * 1.2};
    canvas.draw(rec, {0, 0, page.width, page.height});
}

// The entries [begin, end) of a recording rendered alone at `scale` pixels a point; none
// when they leave no ink.
inline std::optional<Ink> renderEntries(const gfx::RecordingCanvas& rec, std::size_t begin,
                                        std::size_t end, double scale) {
    std::string what;
    std::optional<gfx::Rect> box;
    const auto add = [&](gfx::Rect r, const Entry& e) {
        if (e.state.clip) {
            r = r.intersected(*e.state.clip);
        }
        if (!box) {
            box = r;
            return;
        }
        const double x0 = std::min(box->x, r.x);
        const double y0 = std::min(box->y, r.y);
        box = gfx::Rect{x0, y0, std::max(box->maxX(), r.maxX()) - x0,
                        std::max(box->maxY(), r.maxY()) - y0};
    };
    for (std::size_t i = begin; i < end; ++i) {
        const Entry& e = rec.entries()[i];
        if (e.kind == Kind::Fill || e.kind == Kind::Stroke) {
            add(e.devicePath().controlBounds(), e);
        } else if (e.kind == Kind::Text) {
            if (what.empty()) {
                what = "text \"" + e.text.toStdString() + "\"";
            }
            const gfx::TextMetrics m = rec.measureText(e.text, e.font);
            add(e.state.transform.mapRect({e.rect.x, e.rect.y, m.width, m.height()}), e);
        }
    }
    if (!box) {
        return std::nullopt;
    }
    // Only the part of the page around the thing is drawn, in whole points.
    const double left = std::floor(box->x) - 4;
    const double top = std::floor(box->y) - 4;
    const gfx::Size size{std::ceil(box->width) + 9, std::ceil(box->height) + 9};
    const auto draw = [&](gfx::Canvas& target) {
        target.translate(-left, -top);
        for (std::size_t i = begin; i < end; ++i) {
            replay(rec.entries()[i], target);
        }
    };
    Ink ink;
    ink.what = what.empty() ? "glyph" : what;
    ink.box = *box;
    ink.alpha =
        gfx::toQImage(gfx::renderImage(size, scale, draw)).convertToFormat(QImage::Format_Alpha8);
    ink.origin = QPoint(static_cast<int>(left * scale), static_cast<int>(top * scale));
    int l = ink.alpha.width(), t = ink.alpha.height(), r = -1, b = -1;
    for (int y = 0; y < ink.alpha.height(); ++y) {
        const uchar* row = ink.alpha.constScanLine(y);
        for (int x = 0; x < ink.alpha.width(); ++x) {
            if (row[x] >= kInkAlpha) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
        }
    }
    if (r < 0) {
        return std::nullopt;
    }
    ink.bounds = QRect(QPoint(l, t), QPoint(r, b)).translated(ink.origin);
    return ink;
}

// Every drawn thing of a chart with ink, rendered alone at `scale` pixels a point.
inline std::vector<Ink> inkOf(const Drawing& d, double scale) {
    gfx::RecordingCanvas rec;
    ItemCanvas canvas(rec);
    drawChart(d, rec, canvas);
    std::vector<Ink> inks;
    std::size_t begin = 0;
    for (std::size_t item = 0; item < canvas.ends.size(); ++item) {
        const std::size_t end = canvas.ends[item];
        if (std::optional<Ink> ink = renderEntries(rec, begin, end, scale)) {
            ink->item = static_cast<int>(item);
            inks.push_back(std::move(*ink));
        }
        begin = end;
    }
    return inks;
}

// The drawn thing whose ink box holds the point (design units), the smallest of them.
inline const Ink* itemAt(const std::vector<Ink>& inks, double u, double scale, gfx::Point at) {
    const QPoint p(static_cast<int>(at.x * u * scale), static_cast<int>(at.y * u * scale));
    const Ink* found = nullptr;
    for (const Ink& ink : inks) {
        const auto area = [](const QRect& r) { return qint64(r.width()) * r.height(); };
        if (ink.bounds.contains(p) && (!found || area(ink.bounds) < area(found->bounds))) {
            found = &ink;
        }
    }
    return found;
}

// The clear room between two drawn things' ink, in design units: the fewest unpainted
// pixels between them across, down or on a slant, up to `limit` units.
inline double clearGap(const Ink& a, const Ink& b, double u, double scale, double limit = 12) {
    const int reach = static_cast<int>(std::ceil(limit * u * scale)) + 1;
    const QRect near = a.bounds.adjusted(-reach, -reach, reach, reach) & b.bounds;
    int best = reach;
    for (int y = near.top(); y <= near.bottom(); ++y) {
        for (int x = near.left(); x <= near.right(); ++x) {
            if (!b.inkAt(x, y)) {
                continue;
            }
            for (int ay = std::max(a.bounds.top(), y - best);
                 ay <= std::min(a.bounds.bottom(), y + best); ++ay) {
                for (int ax = std::max(a.bounds.left(), x - best);
                     ax <= std::min(a.bounds.right(), x + best); ++ax) {
                    if (a.inkAt(ax, ay)) {
                        best = std::min(best, std::max(std::abs(ax - x), std::abs(ay - y)) - 1);
                    }
                }
            }
        }
    }
    return std::max(0, best) / (u * scale);
}

inline std::string describe(const Ink& ink, double u, double scale) {
    std::ostringstream out;
    const double k = u * scale;
    out << ink.what << " (" << ink.bounds.x() / k << ".." << (ink.bounds.right() + 1) / k << ", "
        << ink.bounds.y() / k << ".." << (ink.bounds.bottom() + 1) / k << ")";
    return out.str();
}

}  // namespace chart_test
