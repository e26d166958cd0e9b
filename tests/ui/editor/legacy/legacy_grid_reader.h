#pragma once

#include "ui/editor/editor_helper.h"

#include <QString>

namespace legacy {

// The editor's grid reader before it read through model::ChartLexer.
ui::editor::EditorGridParts createEditorCellGridForChordProgression(const QString& text);

}  // namespace legacy
