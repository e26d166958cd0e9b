#pragma once

#include "gfx/color.h"
#include "ui/song/play_request.h"

#include <QSize>
#include <QString>

namespace ui::song {

// What the song screen and its page do for the chart view: the view calls these and
// never reaches into the screen itself. Every member has a harmless default, so a view
// without a screen (a preview, a test) works.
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

    virtual void setIsInPracticeMode(bool /*on*/) {}
    virtual void setDrawChordsAtBottom(bool /*bottom*/) {}
    virtual void stopPlayer() {}
    // Page turning by swiping is off while a selection is being made.
    virtual void removeSwipeGestureRecognizer() {}
    virtual void restoreSwipeGestureRecognizer() {}
    // A bar of the chart plays from there; a range of bars loops.
    virtual void playButtonPressed(const PlayRequest& /*request*/) {}
    virtual bool controlsAreVisible() const { return true; }
    virtual void hideControls() {}
    virtual void showControls() {}
    // Builds the bar list of the diagram panels for the current song; false when the
    // song yields no bars. Called on a background thread.
    virtual bool generateSongMeasuresArrayForChordDiagrams() { return true; }
    // The held bar's bar list could not be made: the screen says why (main thread).
    virtual void chordDiagramBarsFailed() {}
    // A hold found no bar: when the band cannot play the chart, the screen says why.
    virtual void heldBarNotFound() {}
    virtual gfx::Color defaultSongBackgroundColor() const { return gfx::Color::rgba(1, 1, 1, 1); }
};

}  // namespace ui::song
