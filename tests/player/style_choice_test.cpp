/*
 * Tables of cases for three choices made when a song is opened or looped: its style, its starting
 * number of choruses and how often a loop is repeated. A stored choice is tried before the song's
 * own style text, and each function has a result for input it cannot match. The style cases run
 * against the real catalogue, so renaming a style there can change what is expected here.
 */
#include "player/style_choice.h"
#include "model/catalogues.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(StyleChoice, StoredThenExactThenWordsThenFallback) {
    struct Case {
        const char* name;
        std::optional<QString> stored;
        QString songStyle;
        QString expected;
    };
    // Results are full catalogue names, family first, while songs carry the part after the family.
    // A stored value counts only if it is such a full name; otherwise the search goes on with the
    // song's text, as "Pop-Polka" with "Samba" gives the samba. Text that matches nothing ends at
    // Jazz-Medium Swing.
    const Case cases[] = {
        {"exact jazz name", {}, "Medium Swing", "Jazz-Medium Swing"},
        {"exact pop name", {}, "Rock", "Pop-Rock"},
        {"exact names are case-sensitive; words find it", {}, "medium swing", "Jazz-Medium Swing"},
        {"one word, one style", {}, "Samba", "Latin-Brazil: Samba"},
        {"synonym ballad", {}, "ballad", "Jazz-Ballad Swing"},
        {"synonym rock: first Pop name with two words", {}, "rock", "Pop-Rock"},
        {"synonym blues", {}, "Blues", "Pop-Shuffle"},
        {"synonym pop ballad", {}, "Pop Ballad", "Pop-Slow Rock"},
        {"dashes read as blanks", {}, "Up-Tempo-Swing", "Jazz-Up Tempo Swing"},
        {"slash and colon of the names",
         {},
         "cuba son montuno",
         "Latin-Cuba: Son Montuno 2\u20133"},
        {"no shared word", {}, "Polka", "Jazz-Medium Swing"},
        {"empty style text", {}, "", "Jazz-Medium Swing"},
        {"stored style wins", QString("Pop-Shuffle"), "Medium Swing", "Pop-Shuffle"},
        {"stored family alone is ignored", QString("Pop"), "Medium Swing", "Jazz-Medium Swing"},
        {"stored unknown name is ignored", QString("Pop-Polka"), "Samba", "Latin-Brazil: Samba"},
        {"stored empty text is ignored", QString(""), "Rock", "Pop-Rock"},
    };
    const auto catalogue = model::stylesCatalogue();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(model::resolveStyle(c.stored, c.songStyle, catalogue), c.expected);
    }
}

TEST(StyleChoice, StartingChoruses) {
    struct Case {
        QString songStyle;
        std::optional<QString> stored;
        int expected;
    };
    // With nothing stored, the funk, rock and pop styles here start with 1 chorus and the others
    // with 3. A stored text wins and its leading number is used, so "12 x" gives 12; "lots" gives
    // 0 and does not go back to the style's default.
    const Case cases[] = {
        {"Funk", {}, 1},
        {"Slow Rock", {}, 1},
        {"Rock 12/8", {}, 1},
        {"POP", {}, 1},
        {"Medium Swing", {}, 3},
        {"", {}, 3},
        {"Funk", QString("4"), 4},
        {"Samba", QString("12 x"), 12},
        {"Samba", QString("lots"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.songStyle.toStdString());
        EXPECT_EQ(player::startingChoruses(c.songStyle, c.stored), c.expected);
    }
}

TEST(StyleChoice, LoopCountFillsTheDeviceBudgetAndPlaysAtLeastOnce) {
    struct Case {
        const char* model;
        int tempo, first, last, expected;
    };
    // The budget depends on the model: the same four bars at 120 bpm give 125, 100 or 250. Both
    // ends of the range count, so on a desktop 5 to 8 gives 250 and 1 to 1 four times as many.
    // Results are rounded down: on the slow phone rows 20 bars fit 3 times, and 200 bars, ten
    // times as long, would give 0 and are raised to 1.
    const Case cases[] = {
        {"iPad3,4", 120, 5, 8, 125},
        {"iPhone3,1", 40, 5, 8, 16},
        {"iPod5,1", 120, 1, 4, 100},
        // A desktop is "anything else", also on x86_64 machines.
        {"x86_64", 120, 5, 8, 250},
        {"aarch64", 120, 1, 1, 1000},
        // Longer than the budget: once, never 0 (0 would play the whole song).
        {"iPhone3,1", 40, 1, 20, 3},
        {"iPhone3,1", 40, 1, 200, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        EXPECT_EQ(player::loopCount(c.tempo, c.first, c.last, c.model), c.expected);
    }
}

}  // namespace
