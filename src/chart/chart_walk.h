#pragma once

#include "model/chart_layout_walk.h"

#include <QChar>
#include <QString>

namespace chart {

// The chart's drawn grid: a chart is 320 design units wide; rows of sixteen cells. The
// cell advance, row pitch and vertical space are the model grid's (model/chart_geometry.h).
namespace ChartLayoutGrid {
inline constexpr double kDesignWidth = 320;
inline constexpr double kLeftMargin = 11;
inline constexpr double kRightLimit = 300;
inline constexpr double kFirstRowTop = 38;
inline constexpr double kBarLineWidth = 1;
inline constexpr double kBarLineHeight = 33;
}  // namespace ChartLayoutGrid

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

// What the walk meets, at the cursor (x: left edge of the cell, y: top of the row's bar
// lines), in view points. Every call has an empty default.
class ChartWalkHandler {
public:
    virtual ~ChartWalkHandler() = default;
    // Once for every "|", "[", "]", "Z", "{" and "}", before the bar line's own drawing
    // and before any wrap it does ("[" reports the unwrapped position).
    virtual void barLineHook(float /*x*/, float /*y*/) {}
    virtual void barLine(BarLineKind /*kind*/, float /*x*/, float /*y*/) {}
    // "x", "r", "p", "n" (cell-taking symbols); small is the chart's chord size.
    virtual void cellSymbol(QChar /*token*/, float /*x*/, float /*y*/, bool /*small*/) {}
    virtual void chord(const ChordToken& /*chord*/, float /*x*/, float /*y*/) {}
    virtual void rehearsalMark(QChar /*letter*/, float /*x*/, float /*y*/) {}
    virtual void ending(QChar /*digit*/, float /*x*/, float /*y*/) {}
    // "Q" coda, "S" segno, "f" fermata.
    virtual void navigationSymbol(QChar /*token*/, float /*x*/, float /*y*/) {}
    virtual void timeSignature(const QString& /*pair*/, float /*x*/, float /*y*/) {}
    // raise: design units to lift the text by.
    virtual void staffText(const QString& /*text*/, int /*raise*/, float /*x*/, float /*y*/) {}
    virtual void positionMarker(float /*x*/, float /*y*/) {}
    // "l" or "s".
    virtual void sizeMark(QChar /*token*/, float /*x*/, float /*y*/) {}
    // A run of "Y", reported after the row moved down and any wrap.
    virtual void verticalSpace(int /*run*/, float /*x*/, float /*y*/) {}
    virtual void endSymbol(float /*x*/, float /*y*/) {}
    // The cursor moved to the start of a new row whose bar lines start at y.
    virtual void rowWrapped(float /*y*/) {}
};

// The drawn layout: the first cell 11 units in (the touch geometry's is at 12: its
// cells are one unit to the right of the drawn ones, inside the bar lines), rows from
// 38, positions in single precision, and "M" does not hold a row open after a chord.
model::ChartLayoutRules drawnLayoutRules(const WalkGrid& grid);

// Walks a chart token string over the grid with the model's layout walk under the drawn
// rules, so that the touch geometry, which walks the
// same way, finds every bar where it is drawn.
void walkChart(const QString& chart, const WalkGrid& grid, ChartWalkHandler& handler);

}  // namespace chart
