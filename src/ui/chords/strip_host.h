#pragma once

#include "ui/chords/strip_screen.h"

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace model {
struct Measure;
}

namespace ui::chords {

// What a live strip asks of the song screen that owns it (and, through it, of the
// player, the generator and the library): questions only; what it asks the screen to
// do it says as signals of StripFrame. Main thread only.
class StripHost {
public:
    virtual ~StripHost() = default;

    // The view the strip adds its cards and its detail layer to.
    virtual QWidget* view() = 0;
    // The view's size and state; atBottom is the strip's own and is ignored.
    virtual StripScreen screen() const = 0;
    virtual bool trayIsVisible() const = 0;
    // The tray's diagram choice.
    virtual bool chordScaleIsOn() const = 0;
    virtual bool guitarChordsIsOn() const = 0;
    virtual bool pianoChordsIsOn() const = 0;
    virtual bool ukuleleChordsIsOn() const { return false; }
    // The chart display value of the current chart page (2 guitar, 3 piano diagrams).
    virtual int currentSongViewFont() const = 0;
    virtual bool playerIsExportingAudio() const = 0;
    // Playing, paused or generating.
    virtual bool playerIsPlaying() const = 0;
    virtual QString songTitle() const = 0;
    // The key the chart is drawn in.
    virtual QString transposedKeySignatureName() const = 0;

    // The generator's last unfolding: intro bars, outro start and stop bar (0 when
    // none), and the bars of one chorus.
    virtual int introEndMeasureNumber() const = 0;
    virtual int outroStartMeasureNumber() const = 0;
    virtual int stopMeasureNumber() const = 0;
    virtual qsizetype chorusBarCount() const = 0;

    // The song's stored diagram choices (store type, chord text, song title).
    virtual std::optional<int> storedChoice(const QString& type, const QString& chord,
                                            const QString& title) const = 0;
};

}  // namespace ui::chords
