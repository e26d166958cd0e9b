// Whole charts drawn as the song screen draws them: nothing drawn may cover another
// drawn thing, cross a bar line or leave the page.
#include "chart/song_canvas.h"

#include "gfx/recording_canvas.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace chart {
namespace {

using Entry = gfx::RecordingCanvas::Entry;
using Kind = gfx::RecordingCanvas::Kind;

// The drawn things of one pass: the recording's entries grouped by the canvas's report
// that one thing is complete.
class ItemCanvas : public SongCanvas {
public:
    explicit ItemCanvas(const gfx::RecordingCanvas& recording) : m_recording(recording) {}
    std::vector<std::size_t> ends;

protected:
    void itemDrawn() override { ends.push_back(m_recording.entries().size()); }

private:
    const gfx::RecordingCanvas& m_recording;
};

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
        gfx::Rect r;
        std::string what;
        if (e.kind == Kind::Fill || e.kind == Kind::Stroke) {
            r = e.devicePath().controlBounds();
            what = "glyph";
        } else if (e.kind == Kind::Text) {
            const gfx::TextMetrics m = rec.measureText(e.text, e.font);
            // Ink lies between the cap line and the descender; the line's leading is air.
            r = e.state.transform.mapRect({e.rect.x, e.rect.y, m.width, m.height()});
            what = "text \"" + e.text.toStdString() + "\"";
        } else {
            continue;
        }
        if (e.state.clip) {
            r = r.intersected(*e.state.clip);
        }
        if (r.width <= 0 || r.height <= 0) {
            continue;
        }
        boxes.push_back({r, static_cast<int>(item), what});
    }
    return boxes;
}

// Touching edges and rounding dust are not a collision.
constexpr double kTolerance = 0.05;

bool overlap(const gfx::Rect& a, const gfx::Rect& b) {
    return a.x + a.width > b.x + kTolerance && b.x + b.width > a.x + kTolerance &&
           a.y + a.height > b.y + kTolerance && b.y + b.height > a.y + kTolerance;
}

// The first fault of a drawn chart, empty when none; with `item`, only the faults of
// that drawn thing (0 is the header).
std::string firstFault(const QString& chart, double width, float sizeY = 0, int item = -1) {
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

}  // namespace
}  // namespace chart
