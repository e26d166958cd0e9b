/*
 * Does the outline geometry for filled icons: merging and cutting shapes, turning lines into
 * outlines, and converting between gfx::Path and QPainterPath. Shapes are combined as
 * QPainterPath, with the Boolean work done at 64 times the size, and leave through fromQt as
 * gfx::Path. Where a fill uses the non-zero rule, oriented and nonZeroOutline set the direction of
 * each contour, since holes depend on it there.
 */
#include "ui/kit/icons/qt_shapes.h"

#include <QPainterPathStroker>
#include <QPolygonF>
#include <QTransform>

#include <cmath>
#include <numbers>
#include <vector>

#include "ui/kit/icons/icon_paint.h"

namespace ui::kit::icon {

namespace {

// Flattening error in points: Qt's half unit divided by this.
constexpr double kMagnify = 64;

// Half a unit of flattening error becomes 0.5 / 64, about 0.008 point, after scaling back. The
// fill rule goes along because simplified() and the Boolean operations use it to decide what is
// inside.
QPainterPath magnified(const QPainterPath& p) {
    QPainterPath out = QTransform::fromScale(kMagnify, kMagnify).map(p);
    out.setFillRule(p.fillRule());
    return out;
}

QPainterPath reduced(const QPainterPath& p) {
    return QTransform::fromScale(1 / kMagnify, 1 / kMagnify).map(p);
}

}  // namespace

QPainterPath unite(const QPainterPath& a, const QPainterPath& b) {
    return reduced(magnified(a).united(magnified(b)));
}

QPainterPath subtract(const QPainterPath& a, const QPainterPath& b) {
    return reduced(magnified(a).subtracted(magnified(b)));
}

QPainterPath intersect(const QPainterPath& a, const QPainterPath& b) {
    return reduced(magnified(a).intersected(magnified(b)));
}

// Overlaps are judged by the path's own fill rule, so a caller that piles up overlapping parts
// must set Qt::WindingFill first or the doubly covered areas drop out.
QPainterPath simplify(const QPainterPath& a) {
    return reduced(magnified(a).simplified());
}

QPainterPath toQt(const gfx::Path& path) {
    QPainterPath out;
    for (const gfx::Path::Element& e : path.elements()) {
        const gfx::Point* p = e.points;
        switch (e.kind) {
            case gfx::Path::Kind::Move:
                out.moveTo(p[0].x, p[0].y);
                break;
            case gfx::Path::Kind::Line:
                out.lineTo(p[0].x, p[0].y);
                break;
            case gfx::Path::Kind::Cubic:
                out.cubicTo(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
                break;
            case gfx::Path::Kind::Close:
                out.closeSubpath();
                break;
        }
    }
    return out;
}

// QPainterPath has no close element, so a close is written before each later move and once after
// the last element. An empty path gives an empty result.
gfx::Path fromQt(const QPainterPath& path) {
    gfx::Path out;
    const int count = path.elementCount();
    gfx::Point start;
    bool open = false;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
            case QPainterPath::MoveToElement:
                if (open) {
                    out.close();
                }
                start = {e.x, e.y};
                out.moveTo(start);
                open = true;
                break;
            case QPainterPath::LineToElement:
                out.lineTo({e.x, e.y});
                break;
            case QPainterPath::CurveToElement: {
                // Qt stores a cubic as three consecutive elements, the first holding the first
                // control point. Reading ahead and skipping two keeps the data elements from
                // reaching the switch on their own.
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element end = path.elementAt(i + 2);
                out.cubicTo({e.x, e.y}, {c2.x, c2.y}, {end.x, end.y});
                i += 2;
                break;
            }
            case QPainterPath::CurveToDataElement:
                break;
        }
    }
    if (open) {
        out.close();
    }
    return out;
}

QPainterPath strokeOutline(const QPainterPath& skeleton, double width, Qt::PenCapStyle cap) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return simplify(stroker.createStroke(skeleton));
}

QPainterPath taperedStroke(const QPainterPath& skeleton, double startWidth, double endWidth) {
    constexpr int kSamples = 96;
    QPolygonF left, right;
    for (int i = 0; i <= kSamples; ++i) {
        const double t = static_cast<double>(i) / kSamples;
        const QPointF p = skeleton.pointAtPercent(t);
        const double angle = skeleton.angleAtPercent(t) * std::numbers::pi / 180;
        // Qt's angles run counter-clockwise with y up; the normal points left of travel.
        const QPointF normal(-std::sin(angle), -std::cos(angle));
        const double half = (startWidth + (endWidth - startWidth) * t) / 2;
        // Left points are appended and right points put in front, so joining the lists runs up one
        // side and back down the other. Heading right, the angle is 0 and the normal (0, -1),
        // which is up on screen.
        left << p + normal * half;
        right.prepend(p - normal * half);
    }
    QPainterPath band;
    band.addPolygon(left + right);
    band.closeSubpath();
    const QPointF a = skeleton.pointAtPercent(0), b = skeleton.pointAtPercent(1);
    band.addEllipse(a, startWidth / 2, startWidth / 2);
    band.addEllipse(b, endWidth / 2, endWidth / 2);
    // The band and Qt's ellipses both run clockwise on screen, so their windings add up where the
    // end circles overlap the band.
    band.setFillRule(Qt::WindingFill);
    return simplify(band);
}

QPainterPath capsule(QPointF from, QPointF to, double width) {
    QPainterPath line(from);
    line.lineTo(to);
    return strokeOutline(line, width);
}

namespace {

// Twice the signed area of one subpath's control polygon; positive runs clockwise on
// screen (y down).
double signedArea(const std::vector<gfx::Point>& points) {
    // The index wraps so the last point joins the first. The corners (0,0), (1,0), (1,1), (0,1)
    // give 2: positive, and clockwise with y down.
    double sum = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const gfx::Point& a = points[i];
        const gfx::Point& b = points[(i + 1) % points.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

}  // namespace

// Splits the path at each move and reverses a subpath whose direction differs from the wanted one.
// A zero area counts as counter-clockwise.
gfx::Path oriented(const gfx::Path& path, bool clockwise) {
    gfx::Path out;
    gfx::Path sub;
    std::vector<gfx::Point> points;
    const auto flush = [&] {
        if (sub.isEmpty()) {
            return;
        }
        const bool isClockwise = signedArea(points) > 0;
        append(out, isClockwise == clockwise ? sub : reversed(sub));
        sub = gfx::Path();
        points.clear();
    };
    for (const gfx::Path::Element& e : path.elements()) {
        if (e.kind == gfx::Path::Kind::Move) {
            flush();
        }
        switch (e.kind) {
            case gfx::Path::Kind::Move:
                sub.moveTo(e.points[0]);
                points.push_back(e.points[0]);
                break;
            case gfx::Path::Kind::Line:
                sub.lineTo(e.points[0]);
                points.push_back(e.points[0]);
                break;
            case gfx::Path::Kind::Cubic:
                sub.cubicTo(e.points[0], e.points[1], e.points[2]);
                points.insert(points.end(), {e.points[0], e.points[1], e.points[2]});
                break;
            case gfx::Path::Kind::Close:
                sub.close();
                break;
        }
    }
    flush();
    return out;
}

gfx::Path nonZeroOutline(const QPainterPath& outline) {
    QList<QPolygonF> contours = magnified(outline).toSubpathPolygons();
    for (QPolygonF& contour : contours) {
        contour = QTransform::fromScale(1 / kMagnify, 1 / kMagnify).map(contour);
    }
    gfx::Path out;
    const qsizetype n = contours.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (contours[i].size() < 3) {
            continue;
        }
        // Counts the contours around this one by testing just its first point, so contours must
        // not cross. An outer edge has depth 0 and runs clockwise, its hole has 1 and runs
        // counter-clockwise, and an island in the hole has 2 and runs clockwise again.
        int depth = 0;
        for (qsizetype j = 0; j < n; ++j) {
            if (j != i && contours[j].containsPoint(contours[i].first(), Qt::OddEvenFill)) {
                ++depth;
            }
        }
        QPainterPath one;
        one.addPolygon(contours[i]);
        one.closeSubpath();
        append(out, oriented(fromQt(one), depth % 2 == 0));
    }
    return out;
}

// Each axis is scaled on its own, so proportions change unless the box has the outline's shape.
// The outline needs a non-zero width and height, as both are divisors.
gfx::Path fitted(const QPainterPath& outline, const gfx::Rect& box) {
    const QRectF b = outline.boundingRect();
    return mapped(fromQt(outline), {b.x(), b.y()}, {box.x, box.y}, box.width / b.width(),
                  box.height / b.height());
}

}  // namespace ui::kit::icon
