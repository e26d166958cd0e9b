#pragma once

#include <QChar>
#include <QString>

namespace chart {

// The chart's drawn grid: a chart is 320 design units wide; rows of sixteen cells.
namespace ChartLayoutGrid {
inline constexpr double kDesignWidth = 320;
inline constexpr double kLeftMargin = 11;
inline constexpr double kRightLimit = 300;
inline constexpr double kFirstRowTop = 38;
inline constexpr double kCellAdvance = 19;
inline constexpr double kRowPitch = 48.3;
inline constexpr double kVerticalSpace = 20;  // per "Y"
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

enum class BarLineKind { Single, DoubleOpen, DoubleClose, Final, RepeatOpen, RepeatClose };

// A chord as the walk read it. Parts that the chart ended before are absent: a missing
// quality is not drawn, and a chord cut short takes no diagram.
struct ChordToken {
    QString root;     // "C", "Bb", "W" ...; written, not transposed
    QString quality;  // "-7", "7b9", the text of a "*...*" quality, or empty
    bool custom = false;
    bool qualityPresent = true;
    QString bass;  // the written bass, empty without one
    bool alternate = false;
    bool small = false;
    bool complete = true;  // false when the chart ended inside the chord
};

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

// Walks a chart token string over the grid, one character at a time, and reports every
// token to the handler at its place. The rows wrap as the chart is drawn: a row is
// closed by the first bar line met beyond the right limit.
void walkChart(const QString& chart, const WalkGrid& grid, ChartWalkHandler& handler);

// The characters that keep a cell-taking token from wrapping a full row: "|]}Z(,lsMY".
bool holdsRowOpen(QChar c);

}  // namespace chart
