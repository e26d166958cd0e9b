#pragma once

#include "ui/player/tray_page.h"

#include <QString>
#include <QVariant>

#include <optional>

class QWidget;

namespace player {
class Player;
}

namespace ui::player {

class PlayerGlassTray;

// What the control bar and the settings tray ask of the song screen that hosts them.
// The screen owns the player; the bar and the tray hold no playback state and reach
// the player only through here. Main thread only.
class PlayerHost {
public:
    virtual ~PlayerHost() = default;

    // The player of the shown song; null before the screen made it.
    virtual ::player::Player* player() = 0;
    // The shown song's title (empty: a blank screen, where the controls do nothing)
    // and its own key text ("Eb", "C-", "123").
    virtual QString songTitle() const = 0;
    virtual QString songKeySignature() const = 0;

    // A null request plays, pauses or resumes; a text "%i" plays from that bar; a map
    // {"LOOP_START", "LOOP_END"} loops the bars.
    virtual void playButtonPressed(const QVariant& request) = 0;
    virtual void stopPlayback() = 0;
    // The chart's loop selection as a play request, or none.
    virtual std::optional<QVariant> loopDictionary() const = 0;

    // The tray's settings; each stores for the song (the player tells whether the band
    // now plays stale settings).
    virtual void setPlayerTempo(int bpm) = 0;
    virtual void setPlayerChoruses(int count) = 0;
    virtual void setPlayerStyle(const QString& style) = 0;
    // Stops, stores the target key (0..11) for the song and redraws the chart in it.
    virtual void redrawSongToNewKeySignatureValue(int key) = 0;
    // The stored target key of the shown song, or none.
    virtual std::optional<int> currentTranspositionNumber() const = 0;
    virtual bool isInPracticeMode() const = 0;
    virtual void setIsInPracticeMode(bool on) = 0;

    // The control bar's setting buttons: a press that may turn into a drag, its end
    // (hide: it was a tap), and a tap on a button without a fast setting.
    virtual void playerControlsButtonTouchDown(TrayPage page) = 0;
    virtual void playerControlsButtonTouchUp(TrayPage page, bool hide) = 0;
    virtual void playerControlsButtonPressed(TrayPage page) = 0;

    virtual void showControls() = 0;
    virtual void hideControls() = 0;
    virtual bool controlsAreVisible() const = 0;
    virtual void closeAllPlayerSettingsControls() = 0;
    virtual void removeChordDiagrams() = 0;
    // Paging between songs by dragging the chart is off while the tray is used.
    virtual void removeSwipeGestureRecognizer() = 0;
    virtual void restoreSwipeGestureRecognizer() = 0;

    // The chord-diagram page's choice of strip; each setter is the screen's flag.
    virtual bool guitarChordsIsOn() const = 0;
    virtual bool ukuleleChordsIsOn() const = 0;
    virtual bool pianoChordsIsOn() const = 0;
    virtual bool chordScaleIsOn() const = 0;
    virtual void setGuitarChordsIsOn(bool on) = 0;
    virtual void setUkuleleChordsIsOn(bool on) = 0;
    virtual void setPianoChordsIsOn(bool on) = 0;
    virtual void setChordScaleIsOn(bool on) = 0;
    // The chart page draws again (a display setting changed).
    virtual void refreshSongView() = 0;
    // The settings tray, once the screen made it (it makes it on the first touch of a
    // setting button); null before.
    virtual PlayerGlassTray* playerGlassTray() { return nullptr; }
    // A screen over the song screen (a chord browser, the recording dialog), as a
    // form sheet; the screen takes ownership.
    virtual void presentModal(QWidget* screen) = 0;
};

}  // namespace ui::player
