#pragma once

#include "gfx/canvas.h"
#include "gfx/painter_canvas.h"
#include "gfx/recording_canvas.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace icon_test {

// One drawer with the canvas its image is made on.
struct Drawer {
    const char* name;
    double width;
    double height;
    std::function<void(gfx::Canvas&)> draw;
};

// The drawer rendered at `scale` device pixels per point onto a transparent image.
inline QImage render(const Drawer& d, double scale = 4) {
    QImage image(static_cast<int>(std::ceil(d.width * scale)),
                 static_cast<int>(std::ceil(d.height * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    {
        gfx::PainterCanvas canvas(painter);
        d.draw(canvas);
    }
    painter.end();
    return image;
}

// Coverage (0..1) at a point given in points.
inline double alphaAt(const QImage& image, double x, double y, double scale = 4) {
    const int px = static_cast<int>(std::floor(x * scale));
    const int py = static_cast<int>(std::floor(y * scale));
    if (px < 0 || py < 0 || px >= image.width() || py >= image.height())
        return 0;
    return qAlpha(image.pixel(px, py)) / 255.0;
}

inline std::vector<gfx::RecordingCanvas::Entry> record(const Drawer& d) {
    gfx::RecordingCanvas canvas;
    d.draw(canvas);
    return canvas.entries();
}

// The fill and stroke entries only.
inline std::vector<gfx::RecordingCanvas::Entry> paints(const Drawer& d) {
    std::vector<gfx::RecordingCanvas::Entry> out;
    for (const auto& e : record(d))
        if (e.kind == gfx::RecordingCanvas::Kind::Fill ||
            e.kind == gfx::RecordingCanvas::Kind::Stroke)
            out.push_back(e);
    return out;
}

inline gfx::Color paintColor(const gfx::RecordingCanvas::Entry& e) {
    return e.kind == gfx::RecordingCanvas::Kind::Fill ? e.state.fillColor : e.state.strokeColor;
}

// The box of the outline itself (curves sampled, control points left out).
inline gfx::Rect curveBounds(const gfx::Path& path) {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    const auto add = [&](gfx::Point p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    };
    gfx::Point current;
    for (const auto& e : path.elements()) {
        if (e.kind == gfx::Path::Kind::Cubic) {
            for (int i = 1; i <= 64; ++i) {
                const double t = i / 64.0, u = 1 - t;
                add({u * u * u * current.x + 3 * u * u * t * e.points[0].x +
                         3 * u * t * t * e.points[1].x + t * t * t * e.points[2].x,
                     u * u * u * current.y + 3 * u * u * t * e.points[0].y +
                         3 * u * t * t * e.points[1].y + t * t * t * e.points[2].y});
            }
        } else if (e.kind != gfx::Path::Kind::Close) {
            add(e.points[0]);
        }
        if (e.kind != gfx::Path::Kind::Close)
            current = e.end();
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// A probe: a point in points and whether the icon covers it there.
struct Probe {
    double x;
    double y;
    bool painted;
};

// An icon with the points where its holes, gaps and rings must show.
struct Holes {
    Drawer drawer;
    std::vector<Probe> probes;
};

// Renders the icon at 8x and checks every probe: painted above half cover, open
// below a tenth.
inline void expectProbes(const Holes& c) {
    SCOPED_TRACE(c.drawer.name);
    const QImage image = render(c.drawer, 8);
    for (const Probe& p : c.probes) {
        SCOPED_TRACE(testing::Message() << "at " << p.x << ", " << p.y);
        const double alpha = alphaAt(image, p.x, p.y, 8);
        if (p.painted)
            EXPECT_GT(alpha, 0.5);
        else
            EXPECT_LT(alpha, 0.1);
    }
}

}  // namespace icon_test
