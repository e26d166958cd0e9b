/*
 * Copies the drawing settings out of the stored defaults into a plain struct in one go, so a
 * drawing pass can work from one set of values while the defaults change.
 */
#include "chart/chart_settings.h"

#include "foundation/defaults.h"
#include "foundation/settings_keys.h"

namespace chart {

ChartSettings ChartSettings::fromDefaults(const foundation::Defaults& defaults) {
    ChartSettings s;
    s.songViewFont =
        static_cast<int>(defaults.integerForKey(foundation::settings::kSongViewFont.name()));
    s.useMForMinor = defaults.boolForKey(foundation::settings::kUseMForMinor.name());
    s.highlightRehearsalSymbols =
        defaults.boolForKey(foundation::settings::kHighlightRehearsalSymbols.name());
    s.showPlaybackLocation =
        defaults.boolForKey(foundation::settings::kShowPlaybackLocation.name());
    s.guitarChordsLeftHanded =
        defaults.boolForKey(foundation::settings::kGuitarChordsLeftHanded.name());
    s.pianoChordsTwoHands =
        defaults.boolForKey(foundation::settings::kPlayerPianoChordsTwoHands.name());
    const QString transposition =
        defaults.stringForKey(foundation::settings::kTranspositionPreference.name());
    // An empty preference becomes "C", the same value the struct starts with, so callers never get
    // an empty one from here.
    s.transpositionPreference = transposition.isEmpty() ? QStringLiteral("C") : transposition;
    return s;
}

}  // namespace chart
