#pragma once

namespace engine {

// A closed range of whole numbers.
struct IntRange {
    int low;
    int high;
    constexpr bool contains(int value) const { return value >= low && value <= high; }
};

// What a generation takes, as the player and its settings tray allow it. The
// command line refuses what falls outside, so it never writes a file the program
// could not play.
inline constexpr IntRange kTempoRange{40, 360};        // beats per minute
inline constexpr IntRange kChorusesRange{1, 30};       // times through the form
inline constexpr IntRange kKeyDifferenceRange{0, 11};  // semitones up from the song's key
inline constexpr IntRange kPracticeTempoRange{0, 20};  // BPM added per repeat; 0 is off
inline constexpr IntRange kPracticeKeysRange{0, 11};   // semitones per repeat; 0 is off
// Count-in as the tray's selector offers it: 0, 1 or 2 bars, or 3 for the engine's
// own choice (two bars above 140 BPM, else one).
inline constexpr IntRange kCountInChoiceRange{0, 3};

// The stored "COUNT_IN_BARS" code of a count-in choice (3 none, 0 one bar, 1 two
// bars, 2 automatic), and back.
constexpr int countInCode(int choice) {
    return choice == 0 ? 3 : choice - 1;
}
constexpr int countInChoice(int code) {
    return code == 3 ? 0 : code + 1;
}

}  // namespace engine
