#pragma once

// Our path as a QPainterPath built here, apart from the canvas's own conversion, so
// pixel tests can hold the canvas against QPainter's plain outline fill.
#include "gfx/path.h"

#include <QPainterPath>

namespace gfx_test {

inline QPainterPath toQtPath(const gfx::Path& path, Qt::FillRule rule) {
    QPainterPath q;
    q.setFillRule(rule);
    for (const auto& e : path.elements()) {
        switch (e.kind) {
            case gfx::Path::Kind::Move:
                q.moveTo(e.points[0].x, e.points[0].y);
                break;
            case gfx::Path::Kind::Line:
                q.lineTo(e.points[0].x, e.points[0].y);
                break;
            case gfx::Path::Kind::Cubic:
                q.cubicTo(e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x,
                          e.points[2].y);
                break;
            case gfx::Path::Kind::Close:
                q.closeSubpath();
                break;
        }
    }
    return q;
}

}  // namespace gfx_test
