#pragma once

#include <QString>

namespace foundation {
class Defaults;
}

namespace chart {

// The settings a drawing pass reads at its start.
struct ChartSettings {
    int songViewFont = 0;                                   // "SONG_VIEW_FONT", the display mode
    bool useMForMinor = false;                              // "USE_M_FOR_MINOR"
    bool highlightRehearsalSymbols = false;                 // "HIGHLIGHT_REHEARSAL_SYMBOLS"
    bool showPlaybackLocation = false;                      // "SHOW_PLAYBACK_LOCATION"
    bool guitarChordsLeftHanded = false;                    // "GUITAR_CHORDS_LEFT_HANDED"
    bool pianoChordsTwoHands = false;                       // "PLAYER_PIANO_CHORDS_TWO_HANDS"
    QString transpositionPreference = QStringLiteral("C");  // "TRANSPOSITION_PREFERENCE"

    static ChartSettings fromDefaults(const foundation::Defaults& defaults);
};

}  // namespace chart
