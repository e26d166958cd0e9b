#include "model/chart_geometry.h"

#include "model/chart_layout_walk.h"
#include "model/chart_lexer.h"
#include "model/chart_parser.h"
#include "model/platform_text.h"
#include "model/song.h"

#include <QList>
#include <QRectF>

#include <algorithm>
#include <optional>

namespace model {
namespace {

namespace grid = ChartLayoutGrid;

// The drawn height: where the walk ends and how far the lowest staff text reaches.
class HeightWalk : public ChartLayoutHandler {
public:
    double x = 0;
    double y = 0;
    double staffTextBottom = 0;

    void staffText(const QString& /*text*/, int /*raise*/, double /*x*/, double rowY) override {
        staffTextBottom = rowY + grid::kRowPitch;
    }
    void walkEnded(double endX, double endY) override {
        x = endX;
        y = endY;
    }
};

// Whether a design point lies in the bar a marked progression marks: from the marker to
// the bar line that closes the bar, 50 units high. A bar that runs over a row end is hit
// on every row it is drawn on: to the end of the row it starts on, over the rows between,
// and from the start of the row it is closed on.
class HitWalk : public ChartLayoutHandler {
public:
    explicit HitWalk(QPointF touch) : m_touch(touch) {}

    bool found = false;
    bool hit = false;

    bool finished() const override { return found; }
    void positionMarker(double x, double y) override {
        if (!m_marked) {
            m_marked = true;
            m_barLeft = x;
            m_barTop = y;
        }
    }
    void rowWrapped(double y) override {
        if (m_marked && !found) {
            m_rows.append(y);
        }
    }
    // The bar line as met, before any wrap it does: the same place the drawn highlight
    // closes the bar at. A "|" that closes a full row is met again on the next row; the
    // first meeting answers.
    void barLineHook(ChartBarLine kind, double x, double y) override {
        if (!m_marked || found) {
            return;
        }
        found = true;
        if (m_rows.isEmpty()) {
            const double top = kind == ChartBarLine::Single ? y : m_barTop;
            hit = inside(QRectF(m_barLeft, top, x - m_barLeft, grid::kBarHitHeight).normalized());
            return;
        }
        constexpr double rowEnd = grid::kFirstCellX + 16 * grid::kCellWidth;
        hit = inside(QRectF(m_barLeft, m_barTop, rowEnd - m_barLeft, grid::kBarHitHeight));
        for (qsizetype r = 0; r + 1 < m_rows.size(); ++r) {
            hit = hit || inside(QRectF(grid::kFirstCellX, m_rows[r], rowEnd - grid::kFirstCellX,
                                       grid::kBarHitHeight));
        }
        hit = hit || inside(QRectF(grid::kFirstCellX, m_rows.back(), x - grid::kFirstCellX,
                                   grid::kBarHitHeight));
    }

private:
    bool inside(const QRectF& bar) const {
        return m_touch.x() >= bar.left() && m_touch.x() < bar.right() && m_touch.y() >= bar.top() &&
               m_touch.y() < bar.bottom();
    }

    QPointF m_touch;
    bool m_marked = false;
    double m_barLeft = 0;
    double m_barTop = 0;
    QList<double> m_rows;  // tops of the rows the marked bar ran on to
};

// The grid point of the first marker.
class PointWalk : public ChartLayoutHandler {
public:
    std::optional<QPointF> point;

    bool finished() const override { return point.has_value(); }
    void positionMarker(double x, double y) override { point = QPointF(x, y); }
};

}  // namespace

bool isBarline(QChar c) {
    switch (ChartLexer::kindOf(c)) {
        case ChartTokenKind::BarLine:
            return c != u'[' && c != u'{';  // the lines that close a bar
        case ChartTokenKind::AlternateOpen:
        case ChartTokenKind::Comma:
        case ChartTokenKind::SizeMark:
        case ChartTokenKind::Marker:
            return true;
        default:
            return false;
    }
}

double visualHeight(const QString& chart) {
    if (chart.isEmpty()) {
        return 0;
    }
    QString text = chart;
    const QChar last = text.back();
    if (last != u' ' && last != u']' && last != u'}' && last != u'Z') {
        text.append(u' ');
    }
    ChartLayoutRules rules = ChartLayoutRules::grid(grid::kHeightWalkTop);
    rules.markerHoldsRowAfterBlank = false;
    rules.cellSymbolsEndRows = false;
    HeightWalk walk;
    walkChartLayout(text, rules, walk);
    double y = walk.y;
    if (walk.x > 40) {
        y += grid::kRowPitch;
    }
    return std::max(y, walk.staffTextBottom);
}

double Song::visualHeight() const {
    return model::visualHeight(chordProgression);
}

bool pointIsInBarProgression(QPointF touch, QSizeF viewSize, const QString& markedProgression,
                             double chartHeight) {
    if (markedProgression.isEmpty() || viewSize.width() <= 0) {
        return false;
    }
    const double g = grid::kDesignWidth / viewSize.width();
    const double viewDesignHeight = viewSize.height() * g;
    const double s =
        chartHeight > viewDesignHeight && viewDesignHeight > 0 ? chartHeight / viewDesignHeight : 1;
    HitWalk walk(QPointF(touch.x() * g, touch.y() * g * s));
    walkChartLayout(markedProgression, ChartLayoutRules::grid(grid::kHitTestTop), walk);
    return walk.found && walk.hit;
}

std::optional<QString> pointStringForMarkedChordProgression(const QString& markedProgression) {
    // A chord on a full row takes its cell there; only the test after it starts a row.
    ChartLayoutRules rules = ChartLayoutRules::grid(grid::kPointStringTop);
    rules.chordStartsNewRow = false;
    PointWalk walk;
    walkChartLayout(markedProgression, rules, walk);
    if (!walk.point) {
        return std::nullopt;
    }
    return QStringLiteral("{%1, %2}")
        .arg(formatFloat(walk.point->x()), formatFloat(walk.point->y()));
}

std::optional<TappedBar> tappedBarAtPoint(QPointF touch, QSizeF viewSize, const QString& chart,
                                          int loopingFrom) {
    Song song;
    song.keySignature = QStringLiteral("C");
    song.chordProgression = chart;
    ParseOptions options;
    options.unfoldingRepeats = true;
    options.forChordDiagrams = true;
    const auto parse = createChorusArray(song, options);
    if (!parse.ok()) {
        return std::nullopt;
    }
    const double height = visualHeight(chart);
    const QList<Measure>& bars = parse->bars;
    for (qsizetype index = 0; index < bars.size(); ++index) {
        const QString marked = bars[index].markedChordProgression.text();
        if (!pointIsInBarProgression(touch, viewSize, marked, height)) {
            continue;
        }
        TappedBar tapped{static_cast<int>(index + 1), marked};
        if (loopingFrom > 0 && loopingFrom != tapped.barNumber) {
            const qsizetype from = std::min<qsizetype>(loopingFrom, tapped.barNumber) - 1;
            const qsizetype to =
                std::min<qsizetype>(std::max(loopingFrom, tapped.barNumber), bars.size()) - 1;
            QStringList loop;
            for (qsizetype b = from; b <= to; ++b) {
                loop.append(bars[b].markedChordProgression.text());
            }
            tapped.markedChordProgression = combineChordProgressions(loop);
        }
        return tapped;
    }
    return std::nullopt;
}

QString combineChordProgressions(const QStringList& markedProgressions) {
    if (markedProgressions.isEmpty()) {
        return {};
    }
    static const QString kFirstOrder[] = {QStringLiteral("|M"), QStringLiteral("[M"),
                                          QStringLiteral("]M"), QStringLiteral("{M"),
                                          QStringLiteral("}M")};
    static const QString kLaterOrder[] = {QStringLiteral("|M"), QStringLiteral("]M"),
                                          QStringLiteral("[M"), QStringLiteral("{M"),
                                          QStringLiteral("}M")};
    QString result = markedProgressions.first();
    qsizetype current = 0;
    for (const QString& marker : kFirstOrder) {
        const qsizetype at = result.indexOf(marker);
        if (at >= 0) {
            current = at;
            break;
        }
    }
    qsizetype markers = 1;
    for (qsizetype t = 1; t < markedProgressions.size(); ++t) {
        const QString& text = markedProgressions.at(t);
        for (const QString& marker : kLaterOrder) {
            const qsizetype c = text.indexOf(marker);
            if (c > current) {
                const qsizetype at = std::min(c + 1 + markers, result.size());
                result.insert(at, u'M');
                ++markers;
                current = c;
            }
        }
    }
    return result;
}

}  // namespace model
