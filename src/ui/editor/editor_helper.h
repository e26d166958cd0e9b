#pragma once

#include "chart/editor_surface.h"

#include <QList>
#include <QString>

namespace ui::editor {

// A chart read into the editor's cells.
struct EditorGridParts {
    // "cell%i-%i" (column, line) -> chart::EditorCell.
    chart::EditorCellGrid cellGrid;
    // The index column + 16 x (line - 1) of every cell with vertical space, once per "Y".
    QList<int> spaceYArray;
};

// The chart token string <-> the editor's cell grid. Pure, no state.
class EditorHelper {
public:
    // Every cell of lines 1 to 13 is present (an unfilled one with the main value " ");
    // lines past 13 are kept when the text fills them.
    static EditorGridParts createEditorCellGridForChordProgression(const QString& text);
    // The fields of lines 1 to 13 in their fixed order, then of any further line the grid
    // holds (so a long imported chart survives the editor), trailing blanks cut to one,
    // doubled separators collapsed. A grid with nothing in it gives two blanks.
    static QString chordProgressionFromEditorCellGrid(const chart::EditorCellGrid& cellGrid);
};

}  // namespace ui::editor
