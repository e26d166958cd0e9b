#pragma once

#include "chart/editor_surface.h"

#include <QList>
#include <QString>

#include <map>

namespace ui::editor {

// The characters of the text a cell was read from, and the cell as the writer would
// spell it then: while the cell still spells so, the writer gives back its characters,
// so the bars nobody edited stay as they were stored (their tokens in their own order).
struct EditorCellSource {
    QString raw;
    QString canonical;
};
using EditorCellSources = std::map<chart::EditorCellPosition, EditorCellSource>;

// A chart read into the editor's cells.
struct EditorGridParts {
    chart::EditorCellGrid cellGrid;
    // The index column + 16 x (line - 1) of every cell with vertical space, once per "Y".
    QList<int> spaceYArray;
    // Every cell that took characters of the text; none when the text's tokens do not
    // fall to the cells in reading order (the canonical spelling is written then).
    EditorCellSources sources;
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
    // With `sources` (of the text the grid was read from), an unchanged cell is written
    // as it stood in that text.
    static QString chordProgressionFromEditorCellGrid(const chart::EditorCellGrid& cellGrid,
                                                      const EditorCellSources* sources = nullptr);
};

}  // namespace ui::editor
