#pragma once

#include "chart/editor_surface.h"

#include <QString>

namespace ui::editor {

// The fields of an editor cell (chart::EditorCell), each an optional text.
using chart::kCellComma;   // "," when the cell's chord ends with a separator
using chart::kCellMain;    // " ", a root with its accidental, "p", "n", "x" or "r"
using chart::kCellSpaceY;  // the run of "Y"; blanks in front of it become empty cells
inline const QString kCellQuality = QStringLiteral("EDITOR_CELL_KEY_QUALITY");
inline const QString kCellInversion = QStringLiteral("EDITOR_CELL_KEY_INVERSION");
inline const QString kCellAltRoot = QStringLiteral("EDITOR_CELL_KEY_ALT_ROOT");
inline const QString kCellAltQuality = QStringLiteral("EDITOR_CELL_KEY_ALT_QUALITY");
inline const QString kCellAltInversion = QStringLiteral("EDITOR_CELL_KEY_ALT_INVERSION");
// Rehearsal mark, coda, segno, fermata and end-of-play mark, joined in the order read.
inline const QString kCellRehearsalMark = QStringLiteral("EDITOR_CELL_KEY_REHEARSAL_MARK");
inline const QString kCellTimeSignature = QStringLiteral("EDITOR_CELL_KEY_TIME_SIGNATURE");
inline const QString kCellSize = QStringLiteral("EDITOR_CELL_KEY_SIZE");
inline const QString kCellEnding = QStringLiteral("EDITOR_CELL_KEY_ENDING");
// The staff text without its angle brackets, its raise prefix "*NN" included.
inline const QString kCellText = QStringLiteral("EDITOR_CELL_KEY_TEXT");
inline const QString kCellOpeningBarline = QStringLiteral("EDITOR_CELL_KEY_OPENING_BARLINE");
inline const QString kCellClosingBarline = QStringLiteral("EDITOR_CELL_KEY_CLOSING_BARLINE");

}  // namespace ui::editor
