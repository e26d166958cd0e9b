// Renders the three kinds of diagram into PNG contact sheets in the build folder, to be
// looked at: tests/ui/chords/chord_diagrams.png and chord_diagrams@2x.png, and the
// widgets with their shadows on a dark screen, chord_views.png and chord_views@2x.png.
#include "chords/chord_scale_tables.h"
#include "gfx/painter_canvas.h"
#include "ui/chords/chord_scale_drawing.h"
#include "ui/chords/chord_scale_view.h"
#include "ui/chords/guitar_chord_drawing.h"
#include "ui/chords/guitar_chord_view.h"
#include "ui/chords/piano_chord_drawing.h"
#include "ui/chords/piano_chord_view.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace ui::chords {
namespace {

using Painter = std::function<void(gfx::Canvas&)>;

// A rectangle of the sheet in points, with the routine that fills it. `paint` draws from (0, 0),
// so the caller must first move the canvas to (x, y).
struct Cell {
    double x, y, w, h;
    Painter paint;
};

GuitarChordDrawing fretted(const char* name, const char* position, const char* code,
                           bool ukulele = false, bool left = false) {
    GuitarChordDrawing d;
    d.chordName = QString::fromUtf8(name);
    d.position = QString::fromUtf8(position);
    d.chordCode = QString::fromUtf8(code);
    d.ukulele = ukulele;
    d.leftHanded = left;
    return d;
}

model::Chord chord(const char* root, const char* quality) {
    model::Chord c;
    c.root = QString::fromUtf8(root);
    c.quality = QString::fromUtf8(quality);
    return c;
}

// A card of the chord with the scale at `scaleIndex` of those the tables offer.
ChordScaleDrawing card(const char* root, const char* quality, int scaleIndex, bool bass) {
    ChordScaleDrawing d;
    d.chord = chord(root, quality);
    d.bassClef = bass;
    const auto scales = ::chords::ChordScaleTables::shared().scalesForChord(d.chord);
    // With no scales for the chord, or an index past the last one, the three texts stay empty and
    // the card is still returned, so a sheet keeps its layout whatever the tables hold.
    if (scales && scaleIndex < scales->scales.size()) {
        d.chordStructure = scales->chordGrades.join(u'-');
        d.scaleName = scales->scales.at(scaleIndex).name;
        d.scaleStructure = scales->scales.at(scaleIndex).grades.join(u'-');
    }
    return d;
}

// Lays the cells out in rows: guitars at y = 10, ukuleles at 140, pianos at 270, then six rows of
// cards from 370. The last card row starts at 370 + 5 * 130 = 1020 and ends at 1140, and the
// fourth card of a row ends at 10 + 3 * 340 + 330 = 1360. Both fit the 1370 x 1170 image in
// `renderSheet`, which must grow if rows or columns are added.
std::vector<Cell> sheetCells() {
    std::vector<Cell> cells;
    const GuitarChordDrawing guitars[] = {
        fretted("C", "0", "x32010"),
        fretted("F^7", "0", "xx3210"),
        fretted("Bb", "1", "x13331"),
        fretted("D-7", "5", "x13121"),
        fretted("G7", "0", "320001"),
        fretted("n", "", "xxxxxx"),
        fretted("C", "0", "x32010", false, true),
        fretted("C69", "2", "x21122"),
    };
    double x = 10;
    for (const GuitarChordDrawing& g : guitars) {
        // The drawing is captured by value because the cell is painted after this function has
        // returned and its local array is gone. The size passed to the draw call repeats the
        // cell's own and must change with it.
        cells.push_back({x, 10, 120, 120, [g](gfx::Canvas& c) {
                             drawGuitarChord(c, {120, 120}, g);
                         }});
        x += 130;
    }
    const GuitarChordDrawing ukuleles[] = {
        fretted("C", "0", "0003", true),       fretted("A-7", "0", "0000", true),
        fretted("F", "0", "2010", true),       fretted("D7", "0", "2223", true),
        fretted("C", "0", "0003", true, true),
    };
    x = 10;
    for (const GuitarChordDrawing& g : ukuleles) {
        cells.push_back({x, 140, 120, 120, [g](gfx::Canvas& c) {
                             drawGuitarChord(c, {120, 120}, g);
                         }});
        x += 130;
    }
    const char* pianos[][2] = {
        {"C", "28-32-36"}, {"C#-7", "29-32-37-40"}, {"F^7", "34-38-42-46"}, {"Bb7", "25-30-34-37"}};
    x = 10;
    for (const auto& p : pianos) {
        PianoChordDrawing d;
        d.chordName = QString::fromUtf8(p[0]);
        d.chordCode = QString::fromUtf8(p[1]);
        cells.push_back({x, 270, 250, 90, [d](gfx::Canvas& c) {
                             drawPianoChord(c, {250, 90}, d);
                         }});
        x += 260;
    }
    const struct {
        const char *root, *quality;
        int scale;
    } cards[] = {{"C", "7", 0},    {"Eb", "-7", 0},  {"F#", "7alt", 0}, {"A", "^7", 0},
                 {"Db", "7b9", 0}, {"G", "7sus", 0}, {"Bb", "13", 0},   {"B", "h7", 0},
                 {"C", "7", 2},    {"Ab", "o7", 0},  {"E", "-7", 1},    {"n", "", 0}};
    double y = 370;
    // The same twelve cards are laid out twice, first with the treble setting, then with the bass
    // clef.
    for (const bool bass : {false, true}) {
        x = 10;
        int k = 0;
        for (const auto& c : cards) {
            const ChordScaleDrawing d = card(c.root, c.quality, c.scale, bass);
            cells.push_back({x, y, 330, 120, [d](gfx::Canvas& cv) {
                                 drawChordScale(cv, {330, 120}, d);
                             }});
            x += 340;
            // Moves to a new row after every fourth card. Twelve cards fill three whole rows, so
            // the bass pass starts on a fresh one; with ten, it would restart at x = 10 on the row
            // still in use and overlap it.
            if (++k % 4 == 0) {
                x = 10;
                y += 130;
            }
        }
    }
    return cells;
}

QString sheetPath(const QString& name) {
    const QString dir = QStringLiteral(ZORVI_BINARY_DIR "/tests/ui/chords");
    // If the folder can't be made the path is null, so the caller's check on saving the image
    // fails.
    return QDir().mkpath(dir) ? dir + QLatin1Char('/') + name : QString();
}

const QColor kSheetBackground(60, 60, 60);

// The share of the pixels of `area` (in points) that differ from `background`.
double inkShare(const QImage& image, const QRectF& area, QRgb background) {
    const double ratio = image.devicePixelRatio();
    // Turns points into pixels: at ratio 2 a cell at 10 with width 120 covers pixels 20 to 259.
    // Fractions are rounded outwards, and the cut with the image keeps `pixel` from being asked
    // for a place outside it.
    const QRect pixels =
        QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect() & image.rect();
    qint64 ink = 0;
    // QRect's `bottom` and `right` name the last row and column inside the rectangle, hence `<=`.
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            // The match is exact, so a faint antialiased edge counts as a full pixel of ink.
            ink += image.pixel(x, y) != background;
        }
    }
    // An area wholly outside the image has no pixels and gives 0 instead of a division by zero.
    return pixels.isEmpty() ? 0 : double(ink) / (double(pixels.width()) * pixels.height());
}

QImage renderSheet(double scale, const QString& name) {
    const std::vector<Cell> cells = sheetCells();
    const QSize size(1370, 1170);
    // The image has `scale` times the pixels each way, and the device pixel ratio lets the painter
    // go on working in points, so the same cells serve both sheets.
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(kSheetBackground);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        gfx::PainterCanvas canvas(painter);
        for (const Cell& cell : cells) {
            // Without the save and restore, each cell's shift would add to those before it.
            canvas.save();
            canvas.translate(cell.x, cell.y);
            cell.paint(canvas);
            canvas.restore();
        }
    }
    EXPECT_TRUE(image.save(sheetPath(name)));
    return image;
}

TEST(ChordDiagramSheet, WidgetsWithTheirShadows) {
    QWidget host;
    host.resize(520, 300);
    host.setStyleSheet(QStringLiteral("background-color: #1b2730"));
    auto* guitar = new GuitarChordView({20, 20, 140, 140}, ChordViewBase::Shadow::Cast, &host);
    guitar->setChordName(QStringLiteral("A-7"));
    guitar->setPosition(QStringLiteral("5"));
    guitar->setChordCode(QStringLiteral("131111"));
    // The one view made without a shadow, as the control for the darkness count below.
    auto* ukulele = new GuitarChordView({180, 20, 140, 140}, ChordViewBase::Shadow::None, &host);
    ukulele->makeIntoUkuleleChordView();
    ukulele->setChordName(QStringLiteral("G7"));
    ukulele->setPosition(QStringLiteral("0"));
    ukulele->setChordCode(QStringLiteral("0212"));
    auto* piano = new PianoChordView({340, 20, 160, 60}, ChordViewBase::Shadow::Cast, &host);
    piano->setChordName(QStringLiteral("G7"));
    piano->setChordCode(QStringLiteral("22-26-30-34"));
    const ChordScaleDrawing g7 = card("G", "7", 0, false);
    auto* scale = new ChordScaleView({20, 180, 330, 110}, ChordViewBase::Shadow::Cast, &host);
    scale->setChord(g7.chord);
    scale->setChordStructure(g7.chordStructure);
    scale->setScaleName(g7.scaleName);
    scale->setScaleStructure(g7.scaleStructure);
    // Must equal the host's style sheet colour, since both the ink and the shadow checks compare
    // pixels with it.
    const QColor screen(0x1b, 0x27, 0x30);
    // The pixels of a view's frame and the band of the blur around it darker than the
    // screen: only a cast shadow makes any.
    const auto shaded = [&](const QImage& shot, const QWidget& view) {
        const double ratio = shot.devicePixelRatio();
        const QRectF frame = QRectF(view.geometry()).adjusted(-3, -3, 3, 3);
        const QRect pixels =
            QRectF(frame.topLeft() * ratio, frame.size() * ratio).toAlignedRect() & shot.rect();
        int count = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                // The screen's grey is (11 * 27 + 16 * 39 + 5 * 48) / 32 = 36, so a pixel counts
                // from 33 down. The margin of 2 absorbs small rounding differences.
                count += qGray(shot.pixel(x, y)) < qGray(screen.rgb()) - 2;
            }
        }
        return count;
    };
    for (const double ratio : {1.0, 2.0}) {
        QImage shot(host.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        shot.setDevicePixelRatio(ratio);
        // Black shows up any spot the host fails to paint: near the ukulele it would count as
        // shade and break the check for 0.
        shot.fill(Qt::black);
        host.render(&shot);
        const QString path = sheetPath(ratio == 1 ? QStringLiteral("chord_views.png")
                                                  : QStringLiteral("chord_views@2x.png"));
        EXPECT_TRUE(shot.save(path));
        // Every view draws over the screen; the piano and the scale card cast a shadow
        // that shades it, the ukulele none. (The guitar's box fills its whole frame, so
        // a widget's own render leaves its blur out.)
        for (QWidget* view : std::initializer_list<QWidget*>{guitar, ukulele, piano, scale}) {
            EXPECT_GT(inkShare(shot, QRectF(view->geometry()), screen.rgb()), 0.05)
                << view->metaObject()->className() << " at " << ratio;
        }
        // The least count grows with the ratio, 20 pixels at 1 and 40 at 2, as the band holds more
        // pixels on the larger image.
        EXPECT_GT(shaded(shot, *piano), 20 * ratio) << ratio;
        EXPECT_GT(shaded(shot, *scale), 20 * ratio) << ratio;
        EXPECT_EQ(shaded(shot, *ukulele), 0) << ratio;
    }
}

// Every diagram draws inside its own cell, and at twice the pixels it covers the same
// share of its cell (a drawing that ignored the scale would cover a quarter or four
// times as much, or spill out of its cell).
TEST(ChordDiagramSheet, RendersAtOneAndTwoTimes) {
    const QImage once = renderSheet(1, QStringLiteral("chord_diagrams.png"));
    const QImage twice = renderSheet(2, QStringLiteral("chord_diagrams@2x.png"));
    const std::vector<Cell> cells = sheetCells();
    int index = 0;
    for (const Cell& cell : cells) {
        const QRectF area(cell.x, cell.y, cell.w, cell.h);
        const double at1 = inkShare(once, area, kSheetBackground.rgb());
        const double at2 = inkShare(twice, area, kSheetBackground.rgb());
        EXPECT_GT(at1, 0.02) << "cell " << index;
        // The tolerance is relative: a cell with a share of 0.10 at one time may have 0.065 to
        // 0.135 at two times. It leaves room for edges, which antialias differently at each size.
        EXPECT_NEAR(at2, at1, 0.35 * at1) << "cell " << index;
        ++index;
    }
    // Between the cells nothing is drawn.
    EXPECT_EQ(inkShare(once, QRectF(0, 0, 1370, 8), kSheetBackground.rgb()), 0);
    // The strip looked at is the top margin, 8 points high, just short of the first row at y = 10.
    EXPECT_EQ(inkShare(twice, QRectF(0, 0, 1370, 8), kSheetBackground.rgb()), 0);
}

}  // namespace
}  // namespace ui::chords
