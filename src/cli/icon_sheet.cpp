/*
 * Draws a contact sheet of the registered icons by expanding each into one cell per state, packing
 * a group's cells into rows of eight columns, and walking those rows from top to bottom. The same
 * walk, layOut, runs without a canvas to find the height and with one to draw, so both passes
 * place rows alike. Rows point to cells and cells point to registry rows, so each layer must
 * outlive the one built on it.
 */
#include "cli/icon_sheet.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "ui/kit/icon_images.h"
#include "ui/kit/style_kit_ios.h"

namespace cli {

namespace {

using ui::kit::IconArgs;
using ui::kit::IconImageRow;
using ui::kit::IconImages;
using ui::kit::IconParameters;
using ui::kit::StyleKitIOS;

constexpr double kMargin = 16;
constexpr double kCellWidth = 128;
constexpr double kLabelHeight = 26;
constexpr double kCellGap = 10;
constexpr double kTitleHeight = 28;
constexpr int kColumns = 8;

const gfx::Font kLabelFont{QStringLiteral("DejaVu Sans"), 8};
const gfx::Font kTitleFont{QStringLiteral("DejaVu Sans"), 13, true};

struct Cell {
    const IconImageRow* row;
    IconArgs args;
    QString state;
};

// The first argument carries the selected, dark or on state and the second the glow, so
// SelectedGlow needs all four combinations. A value outside the cases yields no cells, and the
// icon is left off the sheet.
std::vector<Cell> cellsOf(const IconImageRow& row) {
    const gfx::Rect frame{0, 0, row.canvas.width, row.canvas.height};
    switch (row.parameters) {
        case IconParameters::None:
            return {{&row, {}, QString()}};
        case IconParameters::SelectedGlow:
            return {{&row, {false, false, {}}, QStringLiteral("normal")},
                    {&row, {true, false, {}}, QStringLiteral("selected")},
                    {&row, {false, true, {}}, QStringLiteral("glow")},
                    {&row, {true, true, {}}, QStringLiteral("selected, glow")}};
        case IconParameters::SelectedTab:
            return {{&row, {false, false, {}}, QStringLiteral("normal")},
                    {&row, {true, false, {}}, QStringLiteral("selected tab")}};
        case IconParameters::Selected:
            return {{&row, {false, false, {}}, QStringLiteral("normal")},
                    {&row, {true, false, {}}, QStringLiteral("selected")}};
        case IconParameters::Dark:
            return {{&row, {false, false, {}}, QStringLiteral("light")},
                    {&row, {true, false, {}}, QStringLiteral("dark")}};
        case IconParameters::FrameOn:
            return {{&row, {false, false, frame}, QStringLiteral("off")},
                    {&row, {true, false, frame}, QStringLiteral("on")}};
    }
    return {};
}

// True when everything the icon paints is dark: it is meant for a light ground.
bool paintsOnlyDark(const Cell& cell) {
    const QImage image = IconImages::render(*cell.row, cell.args, 1);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alphaF() > 0.3f && c.valueF() > 0.35f) {
                return false;
            }
        }
    }
    return true;
}

struct Group {
    QString title;
    std::vector<Cell> cells;
};

std::vector<Group> sheetGroups() {
    std::vector<Group> groups;
    for (const auto& group : IconImages::groups()) {
        // The length is passed explicitly, so the name need not end in a null character.
        Group g{QString::fromUtf8(group.name.data(), static_cast<qsizetype>(group.name.size())),
                {}};
        for (const IconImageRow& row : group.rows) {
            for (Cell& cell : cellsOf(row)) {
                g.cells.push_back(std::move(cell));
            }
        }
        // A group without cells is dropped, or its title would stand over nothing.
        if (!g.cells.empty()) {
            groups.push_back(std::move(g));
        }
    }
    return groups;
}

// The columns a cell takes: wide icons (the logos) span as many as their canvas needs.
size_t spanOf(const Cell& cell) {
    const double width = cell.row->canvas.width + kCellGap;
    // The gap counts towards the width: a 118-point icon makes 128 and fits one column, a
    // 119-point one takes two. The upper limit of eight lets any cell fit an empty row.
    return std::clamp<size_t>(static_cast<size_t>(std::ceil(width / kCellWidth)), 1, kColumns);
}

// A row of the sheet: its cells with the column each starts in.
struct SheetRow {
    std::vector<std::pair<const Cell*, size_t>> cells;
    double height = 0;
};

std::vector<SheetRow> rowsOf(const std::vector<Cell>& cells) {
    std::vector<SheetRow> rows;
    // Starting at the full count makes the first cell open a row, so rows.back() never meets an
    // empty list. Later, a span of 3 at column 5 still fits (8), but at column 6 it starts a new
    // row.
    size_t column = kColumns;
    for (const Cell& cell : cells) {
        const size_t span = spanOf(cell);
        if (column + span > kColumns) {
            rows.emplace_back();
            column = 0;
        }
        rows.back().cells.emplace_back(&cell, column);
        rows.back().height = std::max(rows.back().height, cell.row->canvas.height);
        column += span;
    }
    // The label and gap, 36 points, are added only after the tallest canvas of each row is known.
    for (SheetRow& row : rows) {
        row.height += kLabelHeight + kCellGap;
    }
    return rows;
}

void drawCell(gfx::Canvas& canvas, const Cell& cell, gfx::Point at) {
    const gfx::Size size = cell.row->canvas;
    const gfx::Rect box{at.x, at.y, size.width, size.height};
    // The ground goes down before the frame and the icon, as it would cover them. This test
    // renders the icon, so only the drawing pass pays for it.
    if (paintsOnlyDark(cell)) {
        canvas.setFillColor(StyleKitIOS::defaultSongBackgroundColor());
        canvas.fillRect(box);
    }
    canvas.setStrokeColor(StyleKitIOS::tableViewCellSeparatorColor());
    gfx::StrokeStyle hairline;
    hairline.width = 0.5;
    // The path lies 0.25 points outside the box, so the inner edge of the 0.5-point line meets the
    // canvas edge without covering the icon.
    canvas.strokePath(
        gfx::Path::rect({box.x - 0.25, box.y - 0.25, box.width + 0.5, box.height + 0.5}), hairline);
    // The icon draws from its own origin and is clipped to its canvas. Restoring undoes both
    // before the labels, which use sheet coordinates and lie outside the clip.
    canvas.save();
    canvas.translate(at.x, at.y);
    canvas.clipToRect({0, 0, size.width, size.height});
    cell.row->draw(canvas, cell.args);
    canvas.restore();
    const QString name =
        QString::fromUtf8(cell.row->name.data(), static_cast<qsizetype>(cell.row->name.size()));
    canvas.setFillColor(StyleKitIOS::foregroundDarkColor());
    canvas.drawText(name, {at.x, box.y + size.height + 3}, kLabelFont);
    if (!cell.state.isEmpty()) {
        canvas.setFillColor(StyleKitIOS::mainTintDarkColor());
        // The name at 3 and the state at 14 points below the box share the 26 points that rowsOf
        // adds for labels.
        canvas.drawText(cell.state, {at.x, box.y + size.height + 14}, kLabelFont);
    }
}

// Lays out every group; draws when a canvas is given. Returns the sheet's height.
double layOut(gfx::Canvas* canvas) {
    double y = kMargin;
    for (const Group& group : sheetGroups()) {
        if (canvas != nullptr) {
            canvas->setFillColor(StyleKitIOS::foregroundColor());
            canvas->drawText(group.title, {kMargin, y}, kTitleFont);
        }
        y += kTitleHeight;
        for (const SheetRow& row : rowsOf(group.cells)) {
            if (canvas != nullptr) {
                for (const auto& [cell, column] : row.cells) {
                    const double x = kMargin + static_cast<double>(column) * kCellWidth;
                    drawCell(*canvas, *cell, {x, y});
                }
            }
            // The height is added in both passes, outside the canvas test; otherwise the measured
            // sheet would not match the drawn one.
            y += row.height;
        }
    }
    return y + kMargin;
}

}  // namespace

gfx::Size IconSheet::size() const {
    // The width is fixed at 2 * 16 + 8 * 128 = 1056 points; only the height depends on the icons.
    return {2 * kMargin + kColumns * kCellWidth, layOut(nullptr)};
}

void IconSheet::draw(gfx::Canvas& canvas) const {
    const gfx::Size s = size();
    canvas.setFillColor(StyleKitIOS::backgroundColor());
    canvas.fillRect({0, 0, s.width, s.height});
    layOut(&canvas);
}

}  // namespace cli
