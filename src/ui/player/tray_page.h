#pragma once

namespace ui::player {

// A page of the settings tray, and the tag of the control-bar button that opens it.
// CountInAndClick has no button: the tempo and mixer pages open it.
enum class TrayPage : int {
    Style = 0,
    Tempo = 1,
    Repeats = 2,
    Transposition = 3,
    Mixer = 4,
    Practice = 5,
    ChordDiagrams = 6,
    CountInAndClick = 7,
};

// Only tempo, repeats and key are set by pressing their button and dragging.
constexpr bool allowsFastSetting(TrayPage page) {
    return page == TrayPage::Tempo || page == TrayPage::Repeats || page == TrayPage::Transposition;
}

// Which browser the chord page's library button asks for.
enum class ChordLibrary { Guitar, Piano, Ukulele, ChordScales };

// The chord-diagram strip under the chart, as the tray's chord page chooses it.
enum class ChordStrip : int { None, Guitar, Ukulele, Piano, ChordScales };

}  // namespace ui::player
