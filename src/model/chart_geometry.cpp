#include "model/chart_geometry.h"

#include "model/chart_parser.h"
#include "model/platform_text.h"
#include "model/song.h"

#include <QRectF>

#include <algorithm>

namespace model {
namespace {

namespace grid = ChartLayoutGrid;

enum class Mode { Height, Hit, Point };

// The position after a chord symbol at `i`: root with accidental, quality (or free
// quality), "/" with its bass, and the commas right after it.
qsizetype chordSymbolEnd(const QString& text, qsizetype i) {
    const qsizetype n = text.size();
    const QChar letter = text.at(i++);
    if (letter != u'W' && i < n) {
        const QChar next = text.at(i);
        if ((next == u'#' && letter != u'B' && letter != u'E') ||
            (next == u'b' && letter != u'F')) {
            ++i;
        }
    }
    if (i < n && text.at(i) == u'*') {
        const qsizetype close = text.indexOf(u'*', i + 1);
        i = close < 0 ? n : close + 1;
    } else {
        while (i < n && !Song::isBarLineSpaceOrEdgeSymbol(text.at(i))) {
            ++i;
        }
    }
    if (i < n && text.at(i) == u'/') {
        ++i;
        if (i < n && text.at(i) >= u'A' && text.at(i) <= u'G') {
            ++i;
            if (i < n && (text.at(i) == u'#' || text.at(i) == u'b')) {
                ++i;
            }
        }
    }
    while (i < n && text.at(i) == u',') {
        ++i;
    }
    return i;
}

// One walk of a chart text over the design grid.
class GridWalk {
public:
    GridWalk(const QString& text, Mode mode, double top) : m_text(text), m_mode(mode), m_y(top) {}

    // Hit mode: the design point to test.
    void setTouch(QPointF point) { m_touch = point; }
    // Walks until the end, or (hit, point modes) until the answer is known.
    void run();

    double x() const { return m_x; }
    double y() const { return m_y; }
    double staffTextBottom() const { return m_staffTextBottom; }
    bool found() const { return m_found; }
    bool hit() const { return m_hit; }

private:
    bool full() const { return m_x > grid::kRowFullX; }
    void newRow() {
        m_y += grid::kRowPitch;
        m_x = grid::kFirstCellX;
    }
    // A cell-taking token ending before `next`.
    void cell(qsizetype next, bool rowTest, bool withMarker);
    // Hit mode: answers at the bar line closing the marked bar.
    bool closeBar(bool currentTop);

    const QString& m_text;
    const Mode m_mode;
    double m_x = grid::kFirstCellX;
    double m_y;
    double m_staffTextBottom = 0;
    QPointF m_touch;
    bool m_marked = false;
    double m_barLeft = 0;
    double m_barTop = 0;
    bool m_found = false;
    bool m_hit = false;
};

void GridWalk::cell(qsizetype next, bool rowTest, bool withMarker) {
    m_x += grid::kCellWidth;
    if (!rowTest || !full() || next >= m_text.size()) {
        return;
    }
    const QChar c = m_text.at(next);
    if (!isBarline(c) || (!withMarker && c == u'M')) {
        newRow();
    }
}

bool GridWalk::closeBar(bool currentTop) {
    if (m_mode != Mode::Hit || !m_marked) {
        return false;
    }
    const double top = currentTop ? m_y : m_barTop;
    const QRectF bar = QRectF(m_barLeft, top, m_x - m_barLeft, grid::kBarHitHeight).normalized();
    m_hit = m_touch.x() >= bar.left() && m_touch.x() < bar.right() && m_touch.y() >= bar.top() &&
            m_touch.y() < bar.bottom();
    m_found = true;
    return true;
}

void GridWalk::run() {
    const qsizetype n = m_text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = m_text.at(i);
        if (Song::isChordRoot(c)) {
            const qsizetype end = chordSymbolEnd(m_text, i);
            if (m_mode != Mode::Point && full()) {
                newRow();
            }
            cell(end, true, true);
            i = end;
            continue;
        }
        switch (c.unicode()) {
            case u' ':
                cell(i + 1, true, m_mode != Mode::Height);
                break;
            case u'p':
            case u'x':
            case u'r':
            case u'n':
                cell(i + 1, m_mode != Mode::Height, true);
                break;
            case u'|':
                if (closeBar(true)) {
                    return;
                }
                if (full()) {
                    newRow();
                }
                break;
            case u'[':
                if (full()) {
                    newRow();
                }
                if (closeBar(false)) {
                    return;
                }
                break;
            case u']':
            case u'}':
            case u'Z':
                if (closeBar(false)) {
                    return;
                }
                if (full()) {
                    newRow();
                }
                break;
            case u'{':
                if (closeBar(false)) {
                    return;
                }
                break;
            case u'Y':
                m_y += grid::kSpacerHeight;
                break;
            case u'(':
                m_x -= grid::kCellWidth;
                break;
            case u'*':
            case u'N':
                ++i;
                break;
            case u'T':
                i += 2;
                break;
            case u'<': {
                m_staffTextBottom = m_y + grid::kRowPitch;
                const qsizetype close = m_text.indexOf(u'>', i + 1);
                i = close < 0 ? n : close;
                break;
            }
            case u'M':
                if (m_mode == Mode::Point) {
                    m_found = true;
                    return;
                }
                if (m_mode == Mode::Hit) {
                    m_marked = true;
                    m_barLeft = m_x;
                    m_barTop = m_y;
                }
                break;
            default:
                break;
        }
        ++i;
    }
}

}  // namespace

bool isBarline(QChar c) {
    switch (c.unicode()) {
        case u'|':
        case u']':
        case u'}':
        case u'Z':
        case u'(':
        case u',':
        case u'l':
        case u's':
        case u'M':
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
    GridWalk walk(text, Mode::Height, grid::kHeightWalkTop);
    walk.run();
    double y = walk.y();
    if (walk.x() > 40) {
        y += grid::kRowPitch;
    }
    return std::max(y, walk.staffTextBottom());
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
    GridWalk walk(markedProgression, Mode::Hit, grid::kHitTestTop);
    walk.setTouch(QPointF(touch.x() * g, touch.y() * g * s));
    walk.run();
    return walk.found() && walk.hit();
}

std::optional<QString> pointStringForMarkedChordProgression(const QString& markedProgression) {
    GridWalk walk(markedProgression, Mode::Point, grid::kPointStringTop);
    walk.run();
    if (!walk.found()) {
        return std::nullopt;
    }
    return QStringLiteral("{%1, %2}").arg(formatFloat(walk.x()), formatFloat(walk.y()));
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
