#pragma once

#include "chart/editor_surface.h"

class QScrollArea;

namespace ui::song {

// The chart editor as the chart view's editing host: its grid, and the scroll view the
// chart view sits in.
class SongViewEditorHost : public chart::EditorGridHost {
public:
    // The editor's scroll view that holds the chart view (not owned); none without one.
    virtual QScrollArea* songViewScroller() const { return nullptr; }
};

}  // namespace ui::song
