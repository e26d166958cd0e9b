#pragma once

#include "foundation/result.h"

#include <QString>

namespace player {

// What the export's progress screen shows.
struct ExportScreenState {
    QString title;   // the song's title, article in front
    QString action;  // the localised "__EXPORTING_AUDIO__" or "CONVERTING_TO_AAC"
    QString time;    // the localised "__TIME_REMAINING__" and "  MM:SS"
    float progress = 0;
};

// The song screen as the playback controller uses it: the control bar, the settings
// tray, the chord-diagram strips, the overlays and the share sheet. Every call is on
// the main thread; the defaults do nothing, so a front shows only what it has.
class PlayerDisplay {
public:
    virtual ~PlayerDisplay() = default;

    // Control bar.
    virtual void setTempoButtonLabel(const QString&) {}
    virtual void setChorusesButtonLabel(const QString&) {}
    virtual void setStylesButtonLabel(const QString&) {}
    // The play button's look, which only the controller sets: the band plays (or is
    // being made), is paused, or has stopped.
    virtual void setPlaying() {}
    virtual void setPaused() {}
    virtual void setStopped() {}
    // Whether the sound playing is stale (the player's decision): the play icon pulses.
    virtual void setNeedsRegeneration(bool) {}
    // Tray. It shows the values; the controller takes the tray's clamped values
    // itself (tempo 40..360, choruses 1..30).
    virtual void setTrayTempo(int) {}
    virtual void setTrayChoruses(int) {}
    virtual void setTrayStyle(const QString&) {}
    // The progress overlay shown while generating (touches blocked).
    virtual void showActivityOverlay() {}
    virtual void dismissActivityOverlay() {}
    // Chord-diagram strips.
    virtual bool chordScaleIsOn() const { return false; }
    virtual void loadChordScaleTables() {}
    virtual void closeChordStrips() {}
    virtual void showChordsInStrips() {}
    // The export progress screen (also the recording's conversion screen).
    virtual void presentExportScreen() {}
    virtual void updateExportScreen(const ExportScreenState&) {}
    virtual void dismissExportScreen() {}
    // The finished file, for the share sheet.
    virtual void shareAudioFileAtPath(const QString&) {}
    // An export, recording or conversion that failed (key and detail).
    virtual void showFailure(const foundation::Error&) {}
    // A playback whose sound could not start (no output device, a missing bank); the
    // control bar is already back to stopped.
    virtual void showPlaybackFailure(const foundation::Error&) {}
};

}  // namespace player
