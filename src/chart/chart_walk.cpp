#include "chart/chart_walk.h"

namespace chart {
namespace {

// Hands the model walk's events to a chart handler in view points.
class DrawnWalk : public model::ChartLayoutHandler {
public:
    explicit DrawnWalk(ChartWalkHandler& handler) : m_h(handler) {}

    void barLineHook(BarLineKind /*kind*/, double x, double y) override {
        m_h.barLineHook(f(x), f(y));
    }
    void barLine(BarLineKind kind, double x, double y) override { m_h.barLine(kind, f(x), f(y)); }
    void cellSymbol(QChar token, double x, double y, bool small) override {
        m_h.cellSymbol(token, f(x), f(y), small);
    }
    void chord(const ChordToken& chord, double x, double y) override {
        m_h.chord(chord, f(x), f(y));
    }
    void rehearsalMark(QChar letter, double x, double y) override {
        m_h.rehearsalMark(letter, f(x), f(y));
    }
    void ending(QChar digit, double x, double y) override { m_h.ending(digit, f(x), f(y)); }
    void navigationSymbol(QChar token, double x, double y) override {
        m_h.navigationSymbol(token, f(x), f(y));
    }
    void timeSignature(const QString& pair, double x, double y) override {
        m_h.timeSignature(pair, f(x), f(y));
    }
    void staffText(const QString& text, int raise, double x, double y) override {
        m_h.staffText(text, raise, f(x), f(y));
    }
    void positionMarker(double x, double y) override { m_h.positionMarker(f(x), f(y)); }
    void sizeMark(QChar token, double x, double y) override { m_h.sizeMark(token, f(x), f(y)); }
    void verticalSpace(int run, double x, double y) override { m_h.verticalSpace(run, f(x), f(y)); }
    void endSymbol(double x, double y) override { m_h.endSymbol(f(x), f(y)); }
    void rowWrapped(double y) override { m_h.rowWrapped(f(y)); }

private:
    // The drawn rules keep every position in single precision: the cast is exact.
    static float f(double value) { return static_cast<float>(value); }

    ChartWalkHandler& m_h;
};

}  // namespace

model::ChartLayoutRules drawnLayoutRules(const WalkGrid& grid) {
    model::ChartLayoutRules rules;
    rules.originX = grid.originX;
    rules.originY = grid.originY;
    rules.unitX = grid.unitX;
    rules.unitY = grid.unitY;
    rules.firstCellX = ChartLayoutGrid::kLeftMargin;
    rules.firstRowY = ChartLayoutGrid::kFirstRowTop;
    rules.rowLimitX = ChartLayoutGrid::kRightLimit;
    rules.singlePrecision = true;
    rules.markerHoldsRowAfterChord = false;
    return rules;
}

void walkChart(const QString& chart, const WalkGrid& grid, ChartWalkHandler& handler) {
    DrawnWalk drawn(handler);
    model::walkChartLayout(chart, drawnLayoutRules(grid), drawn);
}

}  // namespace chart
