#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace model {

// The chart's design grid, in design units (one unit is the view width / 320).
namespace ChartLayoutGrid {
inline constexpr double kDesignWidth = 320;
inline constexpr double kFirstCellX = 12;
// The drawn cells sit one unit to the left of the touch cells, inside the bar lines.
inline constexpr double kDrawnFirstCellX = 11;
inline constexpr double kFirstRowTop = 38;  // the top of row 1's bar lines
inline constexpr double kBarLineWidth = 1;
inline constexpr double kBarLineHeight = 33;
inline constexpr double kCellWidth = 19;
inline constexpr double kRowFullX = 300;  // a row is full when x passes this
inline constexpr double kRowPitch = 48.3;
inline constexpr double kSpacerHeight = 20;  // per "Y"
inline constexpr double kBarHitHeight = 50;
inline constexpr double kHitTestTop = kFirstRowTop;
inline constexpr double kPointStringTop = 52;
inline constexpr double kHeightWalkTop = 48;
}  // namespace ChartLayoutGrid

// The drawn height of a chart in design units; 0 for an empty chart.
double visualHeight(const QString& chart);

// Whether a touch (view coordinates) lies in the bar a marked progression marks.
// chartHeight is the chart's visualHeight; a chart taller than the view is drawn
// squeezed to the view's height.
bool pointIsInBarProgression(QPointF touch, QSizeF viewSize, const QString& markedProgression,
                             double chartHeight);

// "{x, y}" ("%f" each) of the grid point of the marker; nothing without an "M".
// Two bars have the same point string exactly when they are the same written bar.
std::optional<QString> pointStringForMarkedChordProgression(const QString& markedProgression);

struct TappedBar {
    int barNumber = 0;               // 1-based, in playing order
    QString markedChordProgression;  // the bar's highlight, or the whole loop's
};

// The bar under a touch: the first bar in playing order whose written bar contains the
// point. With a loop start (1-based bar number, 0 for none) other than the tapped bar,
// the highlight marks every bar from one to the other.
std::optional<TappedBar> tappedBarAtPoint(QPointF touch, QSizeF viewSize, const QString& chart,
                                          int loopingFrom);

// One text in which the bars of all the given marked progressions (consecutive bars in
// playing order) are marked; bars marked at or before an earlier one are skipped.
QString combineChordProgressions(const QStringList& markedProgressions);

// The characters after which a filled row does not start a new row: "|]}Z(,lsM".
bool isBarline(QChar c);

}  // namespace model
