/*
 * Moves the chart editor's cursor over the host's grid of cells and runs copy, cut, delete, insert
 * and paste on the selection. A place is a column and row or one index, and a selection is a start
 * and an end index, both 0 when there is none. An edit saves the song for undo, changes the grid,
 * and has the host write it back and rebuild before finish refreshes the host's fields. Copied
 * cells reach the pasteboard as an archived list of field maps.
 */
#include "chart/editor_surface.h"

#include "foundation/keyed_archive.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <array>
#include <cstdio>

namespace chart {
namespace {

using namespace EditorGeometry;

// Sums 20 units for each entry at or before the given place: with entries 17 and 40, place 19 gets
// 20 and place 40 gets 40.
int extraFor(int spaceIndex, const QList<int>& spaces) {
    int extra = 0;
    for (const int e : spaces) {
        if (spaceIndex >= e) {
            extra += 20;
        }
    }
    return extra;
}

}  // namespace

// With 16 cells to a row, row 1 runs from index 17 to 32, which leaves 0 free to mean no
// selection.
int editorCellIndex(EditorCellPosition cell) {
    return kCellsPerRow * cell.row + cell.column;
}

EditorCellPosition editorCellOfIndex(int index) {
    EditorCellPosition cell{index % kCellsPerRow, index / kCellsPerRow};
    // The last column divides evenly: 32 gives column 0 of row 2, which is put right to column 16
    // of row 1.
    if (cell.column == 0) {
        cell.column = kCellsPerRow;
        if (cell.row > 1) {
            --cell.row;
        }
    }
    return cell;
}

QString editorCellKey(EditorCellPosition cell) {
    // Formatted by hand: the editor makes a key for every cell it reads or writes.
    std::array<char, 32> buffer{};
    const int length =
        std::snprintf(buffer.data(), buffer.size(), "cell%d-%d", cell.column, cell.row);
    return QString::fromLatin1(buffer.data(), std::clamp(length, 0, int(buffer.size()) - 1));
}

std::optional<QByteArray> SystemEditorPasteboard::editorData() const {
    // The clipboard needs a QGuiApplication; a run with a plain QCoreApplication gets no data.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return std::nullopt;
    }
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (mime == nullptr || !mime->hasFormat(kEditorPasteboardType)) {
        return std::nullopt;
    }
    return mime->data(kEditorPasteboardType);
}

void SystemEditorPasteboard::setEditorData(const QByteArray& data) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    auto mime = std::make_unique<QMimeData>();
    mime->setData(kEditorPasteboardType, data);
    QGuiApplication::clipboard()->setMimeData(mime.release());  // the clipboard owns it
}

std::optional<QList<EditorCell>> unarchiveEditorCells(const QByteArray& data) {
    const auto root = foundation::KeyedArchive::decode(data);
    if (!root.ok() || root->typeId() != QMetaType::QVariantList) {
        return std::nullopt;
    }
    QList<EditorCell> cells;
    for (const QVariant& item : root->toList()) {
        // One bad item refuses the whole list, so a paste never takes in part of it.
        if (item.typeId() != QMetaType::QVariantMap) {
            return std::nullopt;
        }
        const std::optional<EditorCell> cell = EditorCell::fromFields(item.toMap());
        if (!cell) {
            return std::nullopt;
        }
        cells.append(*cell);
    }
    return cells;
}

QByteArray archiveEditorCells(const QList<EditorCell>& cells) {
    QVariantList list;
    for (const EditorCell& cell : cells) {
        list.append(cell.toFields());
    }
    const auto data = foundation::KeyedArchive::encode(list);
    return data.ok() ? *data : QByteArray();
}

void EditorSurface::orderSelection() {
    if (m_start > m_end) {
        std::swap(m_start, m_end);
    }
}

void EditorSurface::cursorLeft() {
    if (m_cursor.column >= 2) {
        --m_cursor.column;
    } else if (m_cursor.row > 1) {
        m_cursor = {kCellsPerRow, m_cursor.row - 1};
    }
}

void EditorSurface::cursorRight() {
    if (m_cursor.column <= kCellsPerRow - 1) {
        ++m_cursor.column;
    } else if (m_cursor.row < kRows) {
        m_cursor = {1, m_cursor.row + 1};
    }
}

gfx::Rect EditorSurface::cursorFrame(double scale) const {
    // Counts from 1 at the first cell, one row less than editorCellIndex. Column 3 of row 2 is 19;
    // with a single space entry of 17 its frame starts at x 49 and y 102.6, before scaling.
    const int k = m_cursor.column + kCellsPerRow * (m_cursor.row - 1);
    const int extra = extraFor(k, m_host.spaceYArray());
    return {scale * (19 * m_cursor.column - 8), scale * (extra + 48.3 * m_cursor.row - 14),
            20 * scale, 40 * scale};
}

int EditorSurface::cellAtPosition(double x, double y, double scale) const {
    if (!(scale > 0)) {
        return editorCellIndex({1, 1});
    }
    int column = static_cast<int>((x / scale + 8) / 19);
    // The extra space depends on the row and the row on the extra space, so a first guess leaves
    // the space out. With an entry of 17, the point (50, 110) at scale 1 gives column 3, guessed
    // row 2, place 19 and extra 20, then row 2 again from 104 / 48.3.
    const int k = column + kCellsPerRow * static_cast<int>((y / scale + 14) / 48.3) - kCellsPerRow;
    const int extra = extraFor(k, m_host.spaceYArray());
    int row = static_cast<int>((y / scale + 14 - extra) / 48.3);
    // Every value outside the surface counts as its nearest cell, not only the ones just
    // past an edge.
    row = std::clamp(row, 1, kRows);
    column = std::clamp(column, 1, kCellsPerRow);
    return editorCellIndex({column, row});
}

// Lists the selected places in reading order whichever end was set first: 34 and 31 give columns
// 15 and 16 of row 1, then 1 and 2 of row 2. Callers make sure of a selection before, since index
// 0 is no cell.
QList<EditorCellPosition> EditorSurface::walk() const {
    const EditorCellPosition first = editorCellOfIndex(std::min(m_start, m_end));
    const EditorCellPosition last = editorCellOfIndex(std::max(m_start, m_end));
    QList<EditorCellPosition> cells;
    for (int r = first.row; r <= last.row; ++r) {
        const int from = r == first.row ? first.column : 1;
        const int to = r == last.row ? last.column : kCellsPerRow;
        for (int c = from; c <= to; ++c) {
            cells.append({c, r});
        }
    }
    return cells;
}

QList<EditorCell> EditorSurface::selectedCells() const {
    QList<EditorCell> cells;
    if (!hasSelection()) {
        return cells;
    }
    const EditorCellGrid& grid = m_host.cellGrid();
    for (const EditorCellPosition& cell : walk()) {
        cells.append(cellAt(grid, cell));
    }
    return cells;
}

void EditorSurface::finish(bool changed) {
    if (changed) {
        m_host.somethingHasChangedAfterLastSave();
    }
    m_host.updateTextFieldsAndButtons();
}

bool EditorSurface::copy() {
    if (hasSelection()) {
        m_pasteboard.setEditorData(archiveEditorCells(selectedCells()));
        const int end = std::max(m_start, m_end);
        // The cursor moves on past the copied cells, where a paste without a selection then
        // starts.
        m_cursor = editorCellOfIndex(end <= kLastCell ? end + 1 : end);
        m_start = m_end = 0;
    }
    finish(false);
    return false;
}

EditorCellPosition EditorSurface::previousCell(EditorCellPosition cell) const {
    if (cell.column >= 2) {
        return {cell.column - 1, cell.row};
    }
    if (cell.row >= 2) {
        return {kCellsPerRow, cell.row - 1};
    }
    return cell;
}

bool EditorSurface::cutCells(bool pasting) {
    const QList<EditorCellPosition> cells = walk();
    EditorCellGrid& grid = m_host.cellGrid();
    for (const EditorCellPosition& cell : cells) {
        grid.erase(cell);
    }
    // The bars on both sides of the gap stay apart.
    grid[previousCell(cells.first())].comma = QStringLiteral(",");
    m_host.writeBackAndRebuild();
    // A paste keeps the selection, whose start it still needs for insertCells and the cursor.
    if (!pasting) {
        m_cursor = cells.first();
        m_start = m_end = 0;
    }
    return true;
}

bool EditorSurface::cut() {
    if (!hasSelection()) {
        finish(false);
        return false;
    }
    // The undo copy and the pasteboard both need the cells as they are before cutCells erases
    // them.
    m_host.saveSongToUndo();
    m_pasteboard.setEditorData(archiveEditorCells(selectedCells()));
    cutCells(false);
    finish(true);
    return true;
}

bool EditorSurface::deleteCells() {
    if (!hasSelection()) {
        finish(false);
        return false;
    }
    m_host.saveSongToUndo();
    EditorCellGrid& grid = m_host.cellGrid();
    const QList<EditorCellPosition> cells = walk();
    for (const EditorCellPosition& cell : cells) {
        // Unlike cutCells, leaves a blank cell at each place instead of erasing it.
        grid.insert_or_assign(cell, EditorCell::blank());
    }
    m_host.writeBackAndRebuild();
    m_cursor = cells.first();
    m_start = m_end = 0;
    finish(true);
    return true;
}

int EditorSurface::lastOccupiedCell() const {
    int last = 0;
    for (const auto& [position, cell] : m_host.cellGrid()) {
        if (!cell.isOccupied()) {
            continue;
        }
        // Lines past the write-back's (a long imported chart) are carried through as
        // text; only the cells the rows hold count.
        const int index = editorCellIndex(position);
        if (index <= kLastWrittenCell) {
            last = std::max(last, index);
        }
    }
    return last;
}

bool EditorSurface::hasRoomFor(int added, int removed) const {
    const int start = std::min(m_start, m_end);
    const int last = lastOccupiedCell();
    // With nothing occupied from the start on, no cell is pushed and there is room. Otherwise the
    // last occupied index moves: 200 with 4 removed and 10 added becomes 206, which must not pass
    // the last written cell.
    return last < start || last - removed + added <= kLastWrittenCell;
}

bool EditorSurface::insertCells(int count) {
    const EditorCellPosition start = editorCellOfIndex(std::min(m_start, m_end));
    EditorCellGrid& grid = m_host.cellGrid();
    EditorCell& cell = grid[start];
    // Each blank in front of the run of "Y" stands for one empty cell, so the blanks go before the
    // text already there.
    cell.spaceY = QString(std::max(0, count), u' ') + fieldText(cell.spaceY);
    m_host.writeBackAndRebuild();
    return true;
}

bool EditorSurface::insertSpace() {
    if (!hasSelection()) {
        finish(false);
        return false;
    }
    const int count = std::abs(m_end - m_start) + 1;
    // The write-back keeps 13 rows: cells pushed past them would be lost.
    if (!hasRoomFor(count, 0)) {
        m_host.showNotice(kEditorNoRoomNotice);
        return false;
    }
    m_host.saveSongToUndo();
    insertCells(count);
    m_cursor = editorCellOfIndex(std::min(m_start, m_end));
    m_start = m_end = 0;
    finish(true);
    return true;
}

bool EditorSurface::paste() {
    QList<EditorCell> cells;
    const std::optional<QByteArray> data = m_pasteboard.editorData();
    if (data) {
        const auto unarchived = unarchiveEditorCells(*data);
        if (!unarchived) {
            return false;  // not the editor's cells: paste nothing
        }
        cells = *unarchived;
    }
    if (m_start == 0 && m_end == 0) {
        // hasRoomFor and insertCells read the place from the selection, so the cursor's cell
        // stands in for one.
        m_start = m_end = editorCellIndex(m_cursor);
    }
    const int removed = hasSelection() ? std::abs(m_end - m_start) + 1 : 0;
    // Without the editor's data one empty cell goes in and nothing is written.
    const int added = data ? static_cast<int>(cells.size()) : 1;
    // Checked before the undo copy and the cut, so a refused paste leaves the grid as it was.
    if (!hasRoomFor(added, removed)) {
        m_host.showNotice(kEditorNoRoomNotice);
        return false;
    }
    m_host.saveSongToUndo();
    if (hasSelection()) {
        cutCells(true);
    }
    insertCells(added);
    // dataToDocument writes from the cursor on, so the cursor goes to the start first, while the
    // selection still tells where that is.
    m_cursor = editorCellOfIndex(std::min(m_start, m_end));
    dataToDocument(cells);
    m_start = m_end = 0;
    finish(true);
    return true;
}

// Each cell replaces the whole cell at the cursor, which then steps on: three cells from column 15
// of row 2 fill columns 15 and 16 and column 1 of row 3, and leave the cursor on column 2.
void EditorSurface::dataToDocument(const QList<EditorCell>& cells) {
    EditorCellGrid& grid = m_host.cellGrid();
    for (const EditorCell& cell : cells) {
        grid.insert_or_assign(m_cursor, cell);
        if (m_cursor == EditorCellPosition{kCellsPerRow, kRows}) {
            break;  // the last cell of the surface: the rest is dropped
        }
        if (++m_cursor.column > kCellsPerRow) {
            m_cursor = {1, m_cursor.row + 1};
        }
    }
    m_host.writeBackAndRebuild();
}

}  // namespace chart
