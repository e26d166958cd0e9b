#pragma once

#include <QChar>
#include <QString>

namespace model {

// How one walk lays a chart token string out over the grid of rows of sixteen cells.
// The drawn chart and the touch geometry walk with the same reader, the same cursor
// and the same row wrapping; they differ only where these rules say.
struct ChartLayoutRules {
    double originX = 0;  // points
    double originY = 0;
    double unitX = 1;  // points per design unit
    double unitY = 1;
    double firstCellX = 12;  // design units from the origin
    double firstRowY = 38;
    double rowLimitX = 300;  // a cursor beyond this is on a full row
    // Every position kept in single precision after each sum (the drawn chart's rows
    // accumulate with float rounding).
    bool singlePrecision = false;
    // Whether "M" right after a chord, or right after a blank, keeps a full row open.
    bool markerHoldsRowAfterChord = true;
    bool markerHoldsRowAfterBlank = true;
    // Whether "x", "r", "p", "n" look for a full row after taking their cell.
    bool cellSymbolsEndRows = true;
    // Whether a chord met on a full row moves to the next row before taking its cell.
    bool chordStartsNewRow = true;

    // The touch geometry in design units (ChartLayoutGrid): first cell at 12, rows from
    // `top`. The drawn chart sets its own rules (chart/chart_walk.h).
    static ChartLayoutRules grid(double top);
};

enum class ChartBarLine { Single, DoubleOpen, DoubleClose, Final, RepeatOpen, RepeatClose };

// A chord as the walk read it. Parts that the chart ended before are absent: a missing
// quality is not drawn, and a chord cut short takes no diagram.
struct ChartChordToken {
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
// lines), in points. Every call has an empty default.
class ChartLayoutHandler {
public:
    virtual ~ChartLayoutHandler() = default;
    // The walk stops before the next token once this answers true.
    virtual bool finished() const { return false; }
    // Once for every "|", "[", "]", "Z", "{" and "}", before the bar line's own drawing
    // and before any wrap it does ("[" reports the unwrapped position).
    virtual void barLineHook(ChartBarLine /*kind*/, double /*x*/, double /*y*/) {}
    virtual void barLine(ChartBarLine /*kind*/, double /*x*/, double /*y*/) {}
    // "x", "r", "p", "n" (cell-taking symbols); small is the chart's chord size.
    virtual void cellSymbol(QChar /*token*/, double /*x*/, double /*y*/, bool /*small*/) {}
    virtual void chord(const ChartChordToken& /*chord*/, double /*x*/, double /*y*/) {}
    virtual void rehearsalMark(QChar /*letter*/, double /*x*/, double /*y*/) {}
    virtual void ending(QChar /*digit*/, double /*x*/, double /*y*/) {}
    // "Q" coda, "S" segno, "f" fermata.
    virtual void navigationSymbol(QChar /*token*/, double /*x*/, double /*y*/) {}
    virtual void timeSignature(const QString& /*pair*/, double /*x*/, double /*y*/) {}
    // raise: design units to lift the text by.
    virtual void staffText(const QString& /*text*/, int /*raise*/, double /*x*/, double /*y*/) {}
    virtual void positionMarker(double /*x*/, double /*y*/) {}
    // "l" or "s".
    virtual void sizeMark(QChar /*token*/, double /*x*/, double /*y*/) {}
    // A run of "Y", reported after the row moved down and any wrap.
    virtual void verticalSpace(int /*run*/, double /*x*/, double /*y*/) {}
    virtual void endSymbol(double /*x*/, double /*y*/) {}
    // The cursor moved to the start of a new row whose bar lines start at y.
    virtual void rowWrapped(double /*y*/) {}
    // The walk is over; the cursor stands at (x, y).
    virtual void walkEnded(double /*x*/, double /*y*/) {}
};

// Walks a chart token string one character at a time and reports every token to the
// handler at its place. A row is closed by the first bar line met beyond the row limit:
// the tokens in front of a bar line never wrap the row themselves.
void walkChartLayout(const QString& chart, const ChartLayoutRules& rules,
                     ChartLayoutHandler& handler);

}  // namespace model
