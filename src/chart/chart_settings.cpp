#include "chart/chart_settings.h"

#include "foundation/defaults.h"

namespace chart {

ChartSettings ChartSettings::fromDefaults(const foundation::Defaults& defaults) {
    ChartSettings s;
    s.songViewFont = static_cast<int>(defaults.integerForKey(QStringLiteral("SONG_VIEW_FONT")));
    s.useMForMinor = defaults.boolForKey(QStringLiteral("USE_M_FOR_MINOR"));
    s.highlightRehearsalSymbols =
        defaults.boolForKey(QStringLiteral("HIGHLIGHT_REHEARSAL_SYMBOLS"));
    s.showPlaybackLocation = defaults.boolForKey(QStringLiteral("SHOW_PLAYBACK_LOCATION"));
    s.guitarChordsLeftHanded = defaults.boolForKey(QStringLiteral("GUITAR_CHORDS_LEFT_HANDED"));
    s.pianoChordsTwoHands = defaults.boolForKey(QStringLiteral("PLAYER_PIANO_CHORDS_TWO_HANDS"));
    const QString transposition = defaults.stringForKey(QStringLiteral("TRANSPOSITION_PREFERENCE"));
    s.transpositionPreference = transposition.isEmpty() ? QStringLiteral("C") : transposition;
    return s;
}

}  // namespace chart
