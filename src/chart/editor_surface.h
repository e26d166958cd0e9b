#pragma once

#include "chart/editor_cell.h"
#include "gfx/geometry.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace chart {

namespace EditorGeometry {
inline constexpr int kCellsPerRow = 16;
inline constexpr int kRows = 12;                // rows the cursor and a touch reach
inline constexpr int kWrittenRows = 13;         // rows the grid's write-back keeps
inline constexpr int kLastCell = 16 * 12 + 16;  // column 16 of row 12
inline constexpr int kLastWrittenCell = 16 * 13 + 16;
}  // namespace EditorGeometry

// The refused-edit notice: the chart has no room for the cells an edit adds.
inline const QString kEditorNoRoomNotice = QStringLiteral("EDITOR_NO_ROOM_FOR_CELLS");

// Cell index 16 x row + column; 0 is no cell.
int editorCellIndex(EditorCellPosition cell);
// Back from an index: a remainder of 0 is column 16 of the row above (row 1 stays 1).
EditorCellPosition editorCellOfIndex(int index);
// "cell%i-%i" (column, row): how transcripts and messages name a cell.
QString editorCellKey(EditorCellPosition cell);

// What the chart editor provides to its surface.
class EditorGridHost {
public:
    virtual ~EditorGridHost() = default;
    virtual EditorCellGrid& cellGrid() = 0;
    // Cell positions (column + 16 x (row - 1)) before which a vertical space stands.
    virtual QList<int> spaceYArray() const { return {}; }
    virtual void saveSongToUndo() {}
    // The chart text from the grid's rows 1 to 13, and the grid rebuilt from that text.
    virtual void writeBackAndRebuild() = 0;
    // The chart text of the grid as it stands, drawn at every pass; none keeps the song's.
    virtual std::optional<QString> chordProgressionFromGrid() const { return std::nullopt; }
    virtual void somethingHasChangedAfterLastSave() {}
    virtual void updateTextFieldsAndButtons() {}
    // An edit was refused; `key` names its notice.
    virtual void showNotice(const QString& /*key*/) {}
};

// The editor's private pasteboard type; its last component is "EditorCopyPaste".
inline const QString kEditorPasteboardType =
    QStringLiteral("application/x-com.zorvi.pro.EditorCopyPaste");

// The pasteboard the surface copies to and pastes from.
class EditorPasteboard {
public:
    virtual ~EditorPasteboard() = default;
    // The data under the editor's type, none when the pasteboard holds none.
    virtual std::optional<QByteArray> editorData() const = 0;
    virtual void setEditorData(const QByteArray& data) = 0;
};

// The system clipboard under the editor's type.
class SystemEditorPasteboard final : public EditorPasteboard {
public:
    std::optional<QByteArray> editorData() const override;
    void setEditorData(const QByteArray& data) override;
};

// The cells of pasted data: a keyed archive whose root is an array of dictionaries of
// texts (EditorCell::toFields). Anything else gives none, so nothing is pasted.
std::optional<QList<EditorCell>> unarchiveEditorCells(const QByteArray& data);
QByteArray archiveEditorCells(const QList<EditorCell>& cells);

// The chart editor's surface: the cursor cell, the cell selection and the edit menu's
// operations on the editor's grid. Design units: `scale` points each (2 on the desktop).
class EditorSurface {
public:
    EditorSurface(EditorGridHost& host, EditorPasteboard& pasteboard)
        : m_host(host), m_pasteboard(pasteboard) {}

    EditorCellPosition cursor() const { return m_cursor; }
    void setCursor(EditorCellPosition cell) { m_cursor = cell; }
    int startTouchCell() const { return m_start; }
    int endTouchCell() const { return m_end; }
    void setSelection(int start, int end) {
        m_start = start;
        m_end = end;
    }
    bool hasSelection() const { return m_start != m_end; }
    // Puts the two ends in reading order.
    void orderSelection();

    // The keys keep the cursor in rows 1 to 12.
    void cursorLeft();
    void cursorRight();

    // The cursor's frame in view points.
    gfx::Rect cursorFrame(double scale) const;
    // The cell under a point of the view: rows clamped to 1..12, columns to 1..16.
    int cellAtPosition(double x, double y, double scale) const;

    // The edit menu. Each answers whether it changed the grid.
    bool canPaste() const { return m_pasteboard.editorData().has_value(); }
    bool copy();
    bool cut();
    bool deleteCells();
    bool insertSpace();
    bool paste();
    // Writes cells from the cursor on; cells after column 16 of row 12 are dropped.
    void dataToDocument(const QList<EditorCell>& cells);

    // The selected cells in reading order (an absent cell as an empty one).
    QList<EditorCell> selectedCells() const;

private:
    QList<EditorCellPosition> walk() const;
    bool cutCells(bool pasting);
    bool insertCells(int count);
    // True when `added` more cells from the start cell push nothing past row 13.
    bool hasRoomFor(int added, int removed) const;
    int lastOccupiedCell() const;
    EditorCellPosition previousCell(EditorCellPosition cell) const;
    void finish(bool changed);

    EditorGridHost& m_host;
    EditorPasteboard& m_pasteboard;
    EditorCellPosition m_cursor{1, 1};
    int m_start = 0;
    int m_end = 0;
};

}  // namespace chart
