#pragma once

#include "ui/editor/editor_helper.h"

#include <QString>

namespace chart_transcript {

// The editor's grid as text: cell by cell in key order with unset and empty fields told
// apart, the vertical-space indexes, then the characters each cell was read from.
QString gridReaderTranscript(const ui::editor::EditorGridParts& parts);

// The transcript of today's grid reader for one chart.
QString gridReaderTranscript(const QString& chart);

}  // namespace chart_transcript
