#include "ui/chords/panel_shapes.h"

#include "chart/chart_fonts.h"
#include "model/platform_text.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <numbers>

namespace ui::chords {

void appendQuarterArc(gfx::Path& path, gfx::Point centre, double radius, double fromDeg,
                      double toDeg) {
    // The usual cubic for a quarter circle: control points 0.5523 r along the tangents.
    constexpr double kKappa = 0.5522847498;
    const double a0 = fromDeg * std::numbers::pi / 180;
    const double a1 = toDeg * std::numbers::pi / 180;
    const double sweep = a1 > a0 ? 1 : -1;
    const gfx::Point p0{centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0)};
    const gfx::Point p1{centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1)};
    const double k = kKappa * radius * sweep;
    const gfx::Point c0{p0.x - k * std::sin(a0), p0.y + k * std::cos(a0)};
    const gfx::Point c1{p1.x + k * std::sin(a1), p1.y - k * std::cos(a1)};
    path.cubicTo(c0, c1, p1);
}

gfx::Font systemFont(double sizePt) {
    return chart::helvetica(sizePt);
}

gfx::Font boldSystemFont(double sizePt) {
    return chart::systemBold(sizePt);
}

int leadingInt(const QString& text) {
    const qint64 value = model::integerValue(text);
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

double leadingDouble(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?))"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch()) {
        return 0;
    }
    const double value = match.captured(1).toDouble();
    return std::isfinite(value) ? value : 0;
}

}  // namespace ui::chords
