#pragma once

#include "gfx/color.h"

#include <QSize>
#include <QString>

namespace ui::song {

// What the chart view asks of the song screen and its page: questions only (what it
// asks them to do it says as signals of SongView). Every member has a harmless default,
// so a view without a screen (a preview, a test) works.
class SongViewHost {
public:
    virtual ~SongViewHost() = default;

    // The chart token string of the page's song (marked or not): every bar lookup uses it.
    virtual QString pageChart() const { return {}; }
    // The screen's song: its title and its unmarked chart.
    virtual QString songTitle() const { return {}; }
    virtual QString songChart() const { return {}; }
    // The name of the playlist shown, none for the library or an automatic list.
    virtual QString playlistName() const { return {}; }
    virtual QSize songViewSize() const { return {}; }

    // Builds the bar list of the diagram panels for the current song; false when the
    // song yields no bars. Called on a background thread.
    virtual bool generateSongMeasuresArrayForChordDiagrams() { return true; }
    virtual gfx::Color defaultSongBackgroundColor() const { return gfx::Color::rgba(1, 1, 1, 1); }
};

}  // namespace ui::song
