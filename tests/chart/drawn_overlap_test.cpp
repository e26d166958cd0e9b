// Whole charts drawn as the song screen draws them: nothing drawn may cover another
// drawn thing, cross a bar line or leave the page.
#include "chart/song_canvas.h"

#include "foundation/property_list.h"
#include "gfx/recording_canvas.h"

#include "recording_support.h"

#include <QFile>
#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace chart {
namespace {

using Entry = gfx::RecordingCanvas::Entry;
using Kind = gfx::RecordingCanvas::Kind;

using chart_test::ItemCanvas;

struct Box {
    gfx::Rect rect;
    int item = 0;
    std::string what;
};

std::string describe(const Box& b) {
    std::ostringstream out;
    out << b.what << " of item " << b.item << " at (" << b.rect.x << ", " << b.rect.y << ", "
        << b.rect.width << " x " << b.rect.height << ")";
    return out.str();
}

// Capital letters' height in the chart's sans-serif faces, as a share of the size.
constexpr double kCapHeight = 0.72;

// Every visible mark of the pass with the item it belongs to: fills and strokes by
// their device bounds inside the clip, texts by their measured line box.
std::vector<Box> drawnBoxes(const gfx::RecordingCanvas& rec, const std::vector<std::size_t>& ends) {
    std::vector<Box> boxes;
    const auto& entries = rec.entries();
    std::size_t item = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        while (item < ends.size() && ends[item] <= i) {
            ++item;
        }
        const Entry& e = entries[i];
        std::vector<gfx::Rect> rects;
        std::string what;
        if (e.kind == Kind::Fill || e.kind == Kind::Stroke) {
            // Each contour on its own: a repeat sign's dots are not its bar line's box.
            std::optional<gfx::Rect> contour;
            const auto add = [&](gfx::Point p) {
                if (!contour) {
                    contour = gfx::Rect{p.x, p.y, 0, 0};
                    return;
                }
                const double left = std::min(contour->x, p.x);
                const double top = std::min(contour->y, p.y);
                const double right = std::max(contour->x + contour->width, p.x);
                const double bottom = std::max(contour->y + contour->height, p.y);
                contour = gfx::Rect{left, top, right - left, bottom - top};
            };
            const gfx::Path device = e.devicePath();
            for (const auto& el : device.elements()) {
                if (el.kind == gfx::Path::Kind::Move && contour) {
                    rects.push_back(*contour);
                    contour.reset();
                }
                const int points = el.kind == gfx::Path::Kind::Cubic   ? 3
                                   : el.kind == gfx::Path::Kind::Close ? 0
                                                                       : 1;
                for (int k = 0; k < points; ++k) {
                    add(el.points[k]);
                }
            }
            if (contour) {
                rects.push_back(*contour);
            }
            what = "glyph";
        } else if (e.kind == Kind::Text) {
            // Ink runs from the cap line to the descender; the line's leading above is air.
            const gfx::TextMetrics m = rec.measureText(e.text, e.font);
            const double capTop = m.ascent - kCapHeight * e.font.sizePt;
            rects.push_back(e.state.transform.mapRect(
                {e.rect.x, e.rect.y + capTop, m.width, m.height() - capTop}));
            what = "text \"" + e.text.toStdString() + "\"";
        } else {
            continue;
        }
        for (gfx::Rect r : rects) {
            if (e.state.clip) {
                r = r.intersected(*e.state.clip);
            }
            if (r.width > 0 && r.height > 0) {
                boxes.push_back({r, static_cast<int>(item), what});
            }
        }
    }
    return boxes;
}

// Touching edges and rounding dust are not a collision.
constexpr double kTolerance = 0.05;

bool overlap(const gfx::Rect& a, const gfx::Rect& b) {
    // A line drawn twice on the same spot covers only itself.
    if (chart_test::near(a, b)) {
        return false;
    }
    return a.x + a.width > b.x + kTolerance && b.x + b.width > a.x + kTolerance &&
           a.y + a.height > b.y + kTolerance && b.y + b.height > a.y + kTolerance;
}

// The first fault of a drawn chart, empty when none; with `item`, only the faults of
// that drawn thing (0 is the header).
std::string firstFault(const QString& chart, double width, float sizeY = 0, int item = -1,
                       bool editMode = false) {
    model::Song song;
    song.title = QStringLiteral("Drawn Tune");
    song.composer = QStringLiteral("Some Writer");
    song.style = QStringLiteral("Medium Swing");
    song.keySignature = QStringLiteral("C");
    song.chordProgression = chart;
    gfx::RecordingCanvas rec;
    ItemCanvas canvas(rec);
    canvas.setSong(song);
    canvas.setSizeY(sizeY);
    canvas.setEditMode(editMode);
    const gfx::Rect page{0, 0, width, 2000};
    canvas.draw(rec, page);
    const std::vector<Box> boxes = drawnBoxes(rec, canvas.ends);
    const auto concerns = [&](const Box& b) { return item < 0 || b.item == item; };
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const gfx::Rect& r = boxes[i].rect;
        const bool outside = r.x < page.x - kTolerance ||
                             r.x + r.width > page.x + page.width + kTolerance ||
                             r.y < page.y - kTolerance;
        if (concerns(boxes[i]) && outside) {
            return describe(boxes[i]) + " leaves the page";
        }
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            if ((concerns(boxes[i]) || concerns(boxes[j])) && boxes[i].item != boxes[j].item &&
                overlap(r, boxes[j].rect)) {
                return describe(boxes[i]) + " overlaps " + describe(boxes[j]);
            }
        }
    }
    return {};
}

TEST(DrawnChart, NothingCoversTheHeader) {
    const QString bars = QStringLiteral("C^7   |A-7   |D-7   |G7   |");
    struct Case {
        const char* name;
        QString chart;
        float sizeY;
    };
    const Case cases[] = {
        {"one row", QStringLiteral("*A[T44") + bars + QStringLiteral("C^7   Z"), 0},
        {"squeezed", QStringLiteral("*A[T44") + bars.repeated(12) + QStringLiteral("C^7   Z"), 666},
        {"very squeezed", QStringLiteral("*AS[T44") + bars.repeated(30) + QStringLiteral("C^7   Z"),
         1500},
        {"ending and coda", QStringLiteral("[N1Q") + bars + QStringLiteral("C^7   Z"), 0},
        {"squeezed ending and coda",
         QStringLiteral("[N1Q") + bars.repeated(12) + QStringLiteral("C^7   Z"), 666},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (double width : {320.0, 640.0, 1280.0}) {
            SCOPED_TRACE(width);
            EXPECT_EQ(firstFault(c.chart, width, c.sizeY, 0), "");
        }
    }
}

// The header while the chorus counter shows in its top right corner: the longest title
// and composer of the exercises, a 60-character composer and a short one, each with the
// counter's texts, at the window's widths. No header text may touch another or the
// counter (its box and its text), and none may leave the page; in a squeezed chart the
// composer's line rises beside the counter.
TEST(DrawnChart, TheChorusCounterKeepsClearOfTheHeader) {
    const QString sixty =
        QStringLiteral("Bartholomew Fitzgerald-Montgomery and Maximiliana Ostrowskyj");
    ASSERT_EQ(sixty.size(), 60);
    const std::pair<QString, QString> names[] = {
        {QStringLiteral("Jazz Blues in Bb, Three Choruses"), QStringLiteral("Exercises Zorvi")},
        {QStringLiteral("Drawn Tune"), sixty},
        {QStringLiteral("Drawn Tune"), QStringLiteral("Me")},
        {sixty, sixty},
    };
    for (const auto& [title, composer] : names) {
        for (const char* counter : {"1/3", "12/12", "Final"}) {
            for (const auto& [width, sizeY] : {std::pair{320.0, 0.0f},
                                               {640.0, 0.0f},
                                               {779.0, 0.0f},
                                               {1280.0, 0.0f},
                                               {779.0, 666.0f}}) {
                SCOPED_TRACE(title.toStdString() + " / " + composer.toStdString() + " / " +
                             counter + " / " + std::to_string(width) + " / " +
                             std::to_string(sizeY));
                model::Song song;
                song.title = title;
                song.composer = composer;
                song.style = QStringLiteral("Medium Swing");
                song.chordProgression = QStringLiteral("*A[T44C^7   |A-7   |D-7   |G7   Z");
                gfx::RecordingCanvas rec;
                ItemCanvas canvas(rec);
                canvas.setSong(song);
                canvas.setChorusText(QString::fromLatin1(counter));
                canvas.setSizeY(sizeY);
                canvas.draw(rec, {0, 0, width, 2000});
                ASSERT_GE(canvas.ends.size(), 2u);
                const int last = static_cast<int>(canvas.ends.size()) - 1;
                std::vector<Box> header;
                for (const Box& b : drawnBoxes(rec, canvas.ends)) {
                    if (b.item == 0 || b.item == last) {
                        header.push_back(b);
                    }
                }
                ASSERT_GE(header.size(), 5u) << "title, style, composer, counter box and text";
                for (std::size_t i = 0; i < header.size(); ++i) {
                    const gfx::Rect& r = header[i].rect;
                    // The counter's box stands flush with the page's right edge.
                    EXPECT_TRUE(header[i].item == last ||
                                (r.x >= -kTolerance && r.x + r.width <= width + kTolerance))
                        << describe(header[i]) << " leaves the page";
                    for (std::size_t j = i + 1; j < header.size(); ++j) {
                        const bool bothCounter = header[i].item == last && header[j].item == last;
                        EXPECT_FALSE(!bothCounter && overlap(r, header[j].rect))
                            << describe(header[i]) << " overlaps " << describe(header[j]);
                    }
                }
            }
        }
    }
}

QStringList exerciseCharts() {
    QFile file(QStringLiteral(ZORVI_SOURCE_DIR "/resources/exercises/Exercises.plist"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const auto plist = foundation::PropertyList::read(file.readAll());
    QStringList charts;
    if (plist.ok()) {
        for (const QVariant& song : plist->toList()) {
            charts.append(song.toMap().value(QStringLiteral("chordProgression")).toString());
        }
    }
    return charts;
}

TEST(DrawnChart, ExercisesDrawWithoutCollisions) {
    const QStringList charts = exerciseCharts();
    ASSERT_FALSE(charts.isEmpty());
    for (const QString& chart : charts) {
        SCOPED_TRACE(chart.toStdString());
        EXPECT_EQ(firstFault(chart, 640), "");
    }
}

TEST(DrawnChart, DenseChartsDrawWithoutCollisions) {
    QStringList meters;
    for (const char* m :
         {"44", "34", "24", "54", "64", "74", "38", "58", "68", "78", "98", "12", "22", "32"}) {
        meters.append(QStringLiteral("[T%1C^7   |D-7   |E-7   |F^7   ]").arg(QLatin1String(m)));
    }
    const QStringList charts = {
        // Four chords a bar.
        QStringLiteral(
            "*A[T44C^7,D-7,E-7,F^7,|G7,A-7,Bh7,C7,|Eb^7,Eo7,C7b9,F7,|Bb^7,Ab7,G7b9,C-,Z"),
        QStringLiteral("[C^7,A-7,D-7,G7 |C^7,A-7,D-7,G7 |F^7,Bb7,Eb^7,Ab^7 |C^7,A-7,D-7,G7 Z"),
        // Long qualities with one blank each.
        QStringLiteral("{C7b9#11 F7#9#5 |Bb^9#11 E7b9b13 |A7susadd3 D7b13sus |G13#11 C7#9b5 }"),
        QStringLiteral("[D-7b5 G7b9 |C-^9 F13b9 |Bb-69 Eb7b9#9 |Ab^7#5 Db7#9#11 Z"),
        // Slash chords side by side, and a bass after four chords a bar.
        QStringLiteral("[C/E F/A G/B C/G |D-7/G G7/F C^7/E A7/C#|C/E,F/A,G/B,C/G,Z"),
        // Every meter, with its own double bar line.
        meters.join(QString()),
        // A two-digit meter opening the chart, where its numerator takes the margin.
        QStringLiteral("*A[T128C^7   |F7   |C7   |G7   |T44C7   |F7   |T128C7   |G7   Z"),
        // Navigation texts between rows, above a coda.
        QStringLiteral("*A[T44C^7   |A-7   |D-7   |G7  <D.S. al Coda> ]Q[C^7   |A7   |D-7   |G7 Z"),
        QStringLiteral("*A{T34C^7   |A-7   |N1D-7   |G7   }|N2D-7 G7 |C6  <D.C. al Fine> Z"),
        // A text under a row's first cell, above the next row's mark and coda.
        QStringLiteral("*A[<D.S. al Coda>C^7   |F7   |C7   |G7   ]*BQ[C7   |F7   |C7   |G7   Z"),
        QStringLiteral("*A[<Fine>C^7   |F7   |C7   |G7   ]*B[C7   |F7   |C7   |G7   Z"),
    };
    for (const QString& chart : charts) {
        SCOPED_TRACE(chart.toStdString());
        for (double width : {320.0, 640.0, 1000.0}) {
            SCOPED_TRACE(width);
            EXPECT_EQ(firstFault(chart, width), "");
        }
    }
}

// Regression: in the editor a vertical space's mark (one to three arrows over the row it
// lowers) lay on the rehearsal mark opening that row. It stands clear of every mark,
// sign and bar line around it, whatever the run and the row's first token.
TEST(DrawnChart, AVerticalSpaceMarkKeepsClearOfTheMarksAroundIt) {
    const QString row = QStringLiteral("C   |D   |E   |F   ");
    for (const char* run : {"Y", "YY", "YYY"}) {
        for (const char* opening : {"*A[", "*B[", "S[", "Q[", "*AS[", "[", "{", "*A{"}) {
            for (const char* closing : {"]", "|", "}"}) {
                const QString chart = QStringLiteral("[") + row + QString::fromLatin1(closing) +
                                      QString::fromLatin1(run) + QString::fromLatin1(opening) +
                                      row + QStringLiteral("Z");
                SCOPED_TRACE(chart.toStdString());
                for (double width : {320.0, 640.0}) {
                    SCOPED_TRACE(width);
                    EXPECT_EQ(firstFault(chart, width, 0, -1, true), "");
                }
            }
        }
        // In mid-row the run lowers the rest of the row: its mark stood on the sign
        // closing the bar before it.
        const std::pair<const char*, const char*> around[] = {
            {"}", ""}, {"]", ""}, {"|", ""}, {"|", "["}};
        for (const auto& [closing, opening] : around) {
            const QString chart = QStringLiteral("[C   |D   ") + QString::fromLatin1(closing) +
                                  QString::fromLatin1(run) + QString::fromLatin1(opening) +
                                  QStringLiteral("E   |F   Z");
            SCOPED_TRACE(chart.toStdString());
            for (double width : {320.0, 640.0}) {
                SCOPED_TRACE(width);
                EXPECT_EQ(firstFault(chart, width, 0, -1, true), "");
            }
        }
    }
}

// The width for its height of the last mark of a drawn thing: the glyph that fitting
// narrows first. Items: the header, the opening bar line's hook and line, the first chord.
double lastMarkShape(const QString& chart, double width, int item) {
    model::Song song;
    song.chordProgression = chart;
    gfx::RecordingCanvas rec;
    ItemCanvas canvas(rec);
    canvas.setSong(song);
    canvas.draw(rec, {0, 0, width, 2000});
    std::optional<gfx::Rect> last;
    for (const Box& b : drawnBoxes(rec, canvas.ends)) {
        if (b.item == item && (!last || b.rect.x + b.rect.width > last->x + last->width)) {
            last = b.rect;
        }
    }
    return last ? last->width / last->height : 0;
}

// Four chords in a bar's four cells give way as a whole, in the chart's small form: the
// quality keeps at least half the width for its height it has in a roomy bar.
TEST(DrawnChart, CrowdedChordsKeepTheirShape) {
    for (const char* chord : {"C^7", "A-7", "Eo7", "C7b9", "Eb^7"}) {
        SCOPED_TRACE(chord);
        const QString c = QString::fromLatin1(chord);
        for (double width : {320.0, 640.0}) {
            SCOPED_TRACE(width);
            const double roomy = lastMarkShape(QStringLiteral("[%1   |C   Z").arg(c), width, 3);
            const double crowded =
                lastMarkShape(QStringLiteral("[%1,A-7,D-7,G7 |C   Z").arg(c), width, 3);
            ASSERT_GT(roomy, 0);
            EXPECT_GE(crowded, 0.5 * roomy);
        }
    }
}

}  // namespace
}  // namespace chart
