/*
 * Sets up the model's layout walk with the drawn chart's rules and runs it, either for a caller's
 * handler or to find the rows around the playback marker.
 */
#include "chart/chart_walk.h"

namespace chart {
model::ChartLayoutRules drawnLayoutRules(const WalkGrid& grid) {
    model::ChartLayoutRules rules;
    rules.originX = grid.originX;
    rules.originY = grid.originY;
    rules.unitX = grid.unitX;
    rules.unitY = grid.unitY;
    rules.firstCellX = model::ChartLayoutGrid::kDrawnFirstCellX;
    rules.firstRowY = model::ChartLayoutGrid::kFirstRowTop;
    rules.rowLimitX = model::ChartLayoutGrid::kRowFullX;
    rules.singlePrecision = true;
    rules.markerHoldsRowAfterChord = false;
    return rules;
}

void walkChart(const QString& chart, const WalkGrid& grid, model::ChartLayoutHandler& handler) {
    model::walkChartLayout(chart, drawnLayoutRules(grid), handler);
}

namespace {

class MarkerWalk final : public model::ChartLayoutHandler {
public:
    std::optional<MarkedRows> rows;
    // True once both rows are known; a marker in the last row never gets there, and nextRowY stays
    // empty.
    bool finished() const override { return rows && rows->nextRowY; }
    void positionMarker(double /*x*/, double y) override {
        // The first marker counts; later ones leave it alone.
        if (!rows) {
            rows = MarkedRows{y, std::nullopt};
        }
    }
    void rowWrapped(double y) override {
        // Wraps before the marker say nothing of the row after it, so they are passed over.
        if (rows && y > rows->rowY) {
            rows->nextRowY = y;
        }
    }
};

}  // namespace

std::optional<MarkedRows> markedRows(const QString& chart, const WalkGrid& grid) {
    MarkerWalk walk;
    walkChart(chart, grid, walk);
    return walk.rows;
}

}  // namespace chart
