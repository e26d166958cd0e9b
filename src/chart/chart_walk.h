#pragma once

#include "model/chart_geometry.h"
#include "model/chart_layout_walk.h"

#include <QChar>
#include <QString>

#include <optional>

namespace chart {

// Where the walk lays a chart out: the origin of the drawn rectangle and the units
// (points per design unit) in x and y.
struct WalkGrid {
    float originX = 0;
    float originY = 0;
    float unitX = 1;
    float unitY = 1;
};

using BarLineKind = model::ChartBarLine;
using ChordToken = model::ChartChordToken;

// The drawn layout: the first cell 11 units in (the touch geometry's is at 12: its
// cells are one unit to the right of the drawn ones, inside the bar lines), rows from
// 38, positions in single precision, and "M" does not hold a row open after a chord.
model::ChartLayoutRules drawnLayoutRules(const WalkGrid& grid);

// Walks a chart token string over the grid with the model's layout walk under the drawn
// rules, so that the touch geometry, which walks the
// same way, finds every bar where it is drawn.
void walkChart(const QString& chart, const WalkGrid& grid, model::ChartLayoutHandler& handler);

// The rows around the playback marker, in the grid's points: the top of the marker's
// row (its bar lines' top) and of the row after it, when there is one.
struct MarkedRows {
    double rowY = 0;
    std::optional<double> nextRowY;
};
// Where the walk meets the marker "M"; none without one.
std::optional<MarkedRows> markedRows(const QString& chart, const WalkGrid& grid);

}  // namespace chart
