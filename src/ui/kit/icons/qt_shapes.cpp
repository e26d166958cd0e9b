#include "ui/kit/icons/qt_shapes.h"

#include <QPainterPathStroker>

namespace ui::kit::icon {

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

QPainterPath strokeOutline(const QPainterPath& skeleton, double width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(skeleton).simplified();
}

}  // namespace ui::kit::icon
