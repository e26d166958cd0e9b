// What is drawn and what a tap hits must agree: the drawn layout is the truth for pixels,
// the model's geometry for taps, and every drawn bar lies inside its hit box.
#include "chart/chart_walk.h"

#include "foundation/property_list.h"
#include "model/chart_geometry.h"
#include "model/chart_parser.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace chart {
namespace {

// The drawn extent of the marked bar, one part per row: from the marker to the bar line
// that closes it, or to the row's end (16 units past the limit) and on from the next
// row's start.
class MarkedBar : public model::ChartLayoutHandler {
public:
    struct Part {
        double left = 0;
        double top = 0;
        double right = 0;
    };
    bool found = false;
    bool closed = false;
    std::vector<Part> parts;

    void positionMarker(double x, double y) override {
        if (!found) {
            found = true;
            parts.push_back({x, y, 0});
        }
    }
    void rowWrapped(double y) override {
        if (found && !closed) {
            parts.back().right = static_cast<float>(model::ChartLayoutGrid::kRowFullX + 16);
            parts.push_back({static_cast<float>(model::ChartLayoutGrid::kDrawnFirstCellX), y, 0});
        }
    }
    void barLineHook(BarLineKind, double x, double /*y*/) override {
        if (found && !closed) {
            closed = true;
            parts.back().right = x;
        }
    }
};

QList<QString> exerciseCharts() {
    QFile file(QStringLiteral(ZORVI_SOURCE_DIR "/resources/exercises/Exercises.plist"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const auto plist = foundation::PropertyList::read(file.readAll());
    QList<QString> charts;
    if (plist.ok()) {
        for (const QVariant& song : plist->toList()) {
            charts.append(song.toMap().value(QStringLiteral("chordProgression")).toString());
        }
    }
    return charts;
}

TEST(BarHitBoxes, EveryDrawnBarLiesInsideItsHitBox) {
    QList<QString> charts = exerciseCharts();
    ASSERT_FALSE(charts.isEmpty());
    charts.append(QStringLiteral("*A{T44C^7 A-7 |D-7 G7 }[F^7 |x |N1E-7 A7 }|N2D-7 G7 Z"));
    charts.append(QStringLiteral("|C,D,E,F,G,A,B,C,D,E,F,G,A,B,C,|F |Y|G |YY[A |B Z"));
    // Bars over a row end: a long bar, and one closed by "[" on the next row.
    charts.append(QStringLiteral("|C |D D D D D D D D D |E(F)|G |") +
                  QStringLiteral("C ").repeated(7) + QStringLiteral("[A |B Z"));
    int checked = 0;
    for (const QString& chart : charts) {
        SCOPED_TRACE(chart.toStdString());
        model::Song song;
        song.keySignature = QStringLiteral("C");
        song.chordProgression = chart;
        model::ParseOptions options;
        options.unfoldingRepeats = true;
        options.forChordDiagrams = true;
        const auto parse = model::createChorusArray(song, options);
        ASSERT_TRUE(parse.ok());
        const double height = model::visualHeight(chart);
        const QSizeF view(320, std::max(height, 100.0) + 50);  // no squeeze: units agree
        for (const model::Measure& bar : parse->bars) {
            const QString marked = bar.markedChordProgression.text();
            MarkedBar drawn;
            walkChart(marked, WalkGrid{}, drawn);
            if (!drawn.found || !drawn.closed) {
                continue;
            }
            SCOPED_TRACE(marked.toStdString());
            for (const MarkedBar::Part& part : drawn.parts) {
                if (part.right <= part.left + 1) {
                    continue;  // closed at the start of its row: nothing drawn there
                }
                // The space between the part's two ends, inset by a fraction of a unit.
                const double l = part.left + 1.05;
                const double r = part.right - 0.05;
                const double t = part.top + 0.05;
                const double b = part.top + model::ChartLayoutGrid::kBarLineHeight - 0.05;
                for (const QPointF corner :
                     {QPointF(l, t), QPointF(r, t), QPointF(l, b), QPointF(r, b)}) {
                    EXPECT_TRUE(model::pointIsInBarProgression(corner, view, marked, height))
                        << corner.x() << "," << corner.y();
                }
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 300);
}

}  // namespace
}  // namespace chart
