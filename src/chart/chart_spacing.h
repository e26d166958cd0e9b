#pragma once

// Distances in design units that keep drawn things of the chart apart.
namespace chart {

// The clear room between the ink of two neighbouring things (a chord and the bar line
// or chord after it, a meter and its bar line, an ending and the chord under it).
inline constexpr double kInkClearance = 1.5;
// Where a cell's first ink starts, right of the cell's left edge: a chord's root, a
// beat slash.
inline constexpr double kFirstInkX = 2;
// Where a chord's root starts when diagrams are shown under the chord names.
inline constexpr double kDiagramRootX = 6;
// A meter ends this far left of the cursor: clear of the thin line one unit in front of
// it that double bar lines and repeat signs draw.
inline constexpr double kMeterRightGap = 1 + kInkClearance;

// How far into its bar a repeat's closing sign reaches, with the clear room before it.
inline constexpr double kRepeatCloseReach = 5 + kInkClearance;

// How far above its row's top a chord name over diagrams starts: the root's capital.
inline constexpr double kDiagramNameTop = 12;

// The width of a meter's frame, as the kit's digits are drawn to it.
constexpr double timeSignatureWidth(bool diagram) {
    return diagram ? 6.857143 : 8.275862;
}

}  // namespace chart
