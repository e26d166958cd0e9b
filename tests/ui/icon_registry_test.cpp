/*
 * Holds a hand-written list of getters against the rows the icon groups register, in both
 * directions. The rows are first indexed by name, which reports duplicates; then each listed
 * getter is looked up, compared and erased from the index. Whatever is left at the end is
 * registered but not listed. Because of the erasing, a getter listed twice here fails as well: its
 * second lookup finds nothing.
 */
#include "ui/kit/icon_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

// Every image getter of the kit, written out here apart from the drawers' own tables,
// so that a getter dropped from (or registered twice in) a drawer table shows up.

namespace {

using ui::kit::IconImageRow;
using ui::kit::IconImages;
using ui::kit::IconParameters;

// What a row must look like. The parameter kind defaults to None, which is why the cached table
// below gives only name and size.
struct Getter {
    const char* name;
    double width;
    double height;
    IconParameters parameters = IconParameters::None;
};

// Short names to keep the table readable. Selected and SelectedTab are separate kinds, and the
// test tells them apart, so one cannot stand in for the other.
constexpr IconParameters kSelectedGlow = IconParameters::SelectedGlow;
constexpr IconParameters kSelectedTab = IconParameters::SelectedTab;
constexpr IconParameters kSelected = IconParameters::Selected;
constexpr IconParameters kDark = IconParameters::Dark;

// The getters with parameters, drawn on every call (the count-in dot's canvas is its
// frame; 20 x 20 is the row's nominal size).
const Getter kWithParameters[] = {
    {"PianoIcon", 32, 32, kSelectedGlow},
    {"GuitarNeckIcon", 32, 32, kSelectedGlow},
    {"ScalesIcon", 32, 32, kSelectedGlow},
    {"UkuleleNeckIcon", 32, 32, kSelectedGlow},
    {"MoreTabIcon", 36, 36, kSelectedTab},
    {"SongsTabIcon", 36, 36, kSelectedTab},
    {"PlaylistsTabIcon", 36, 36, kSelectedTab},
    {"ForumsTabIcon", 36, 36, kSelectedTab},
    {"NumberSystemIcon", 32, 32, kSelected},
    {"ClassicFontIcon", 32, 32, kSelected},
    {"HandWritingFontIcon", 32, 32, kSelected},
    {"GuitarNeckIconSmall", 20, 20, kDark},
    {"PianoIconSmall", 20, 20, kDark},
    {"UkuleleNeckIconSmall", 20, 20, kDark},
    {"NumberSystemIconSmall", 20, 20, kDark},
    {"ClassicFontIconSmall", 20, 20, kDark},
    {"HandWritingFontIconSmall", 20, 20, kDark},
    {"TwoHandsIconSmall", 40, 30, kDark},
    {"RightHandIconSmall", 30, 30, kDark},
    {"LeftHandIconSmall", 30, 30, kDark},
    {"CountInDot", 0, 0, IconParameters::FrameOn},
};

// The cached getters, drawn once per process, by canvas.
const Getter kCached[] = {
    {"DownArrow", 8, 8},
    {"FindIconSmall", 16, 16},
    {"MetronomeIconSmall", 16, 17},
    {"MetronomeIconSmallGlow", 16, 17},
    {"TrebleClefIconSmall", 16, 24},
    {"TrebleClefIconSmallGlow", 16, 24},
    {"TrumpetIconSmall", 20, 20},
    {"GuitarIconSmall", 20, 20},
    {"MaracasIconSmall", 20, 20},
    {"StoreIconSmall", 20, 20},
    {"TransposingInstrumentsIcon", 24, 24},
    {"DefaultMixerIcon", 24, 24},
    {"MetronomeIcon", 24, 30},
    {"MetronomeIconFlipped", 24, 30},
    {"ForumsIcon", 25, 25},
    {"SelectionDot26", 26, 26},
    {"ClearIcon", 26, 26},
    {"SaveToDiskActivityIcon7", 29, 41},
    {"SaveToDiskActivityIcon8", 29, 41},
    {"PauseIcon", 30, 26},
    {"PlayIcon", 30, 26},
    {"PlayIconGlow", 30, 26},
    {"WebBackIcon", 30, 30},
    {"WebForwardIcon", 30, 30},
    {"WebHomeIcon", 30, 30},
    {"WebReloadIcon", 30, 30},
    {"SelectionDot30", 30, 30},
    {"SortIcon", 30, 30},
    {"DrumsIcon", 30, 30},
    {"TextFieldBackground", 30, 30},
    {"ListIcon", 30, 33},
    {"TrashIcon", 31, 32},
    {"AddIcon", 32, 32},
    {"TrumpetIcon", 32, 32},
    {"ListByIcon", 32, 32},
    {"EditIcon", 32, 32},
    {"EditIconLight", 32, 32},
    {"LastEditedIcon", 32, 32},
    {"SettingsIcon", 32, 32},
    {"HelpIcon", 32, 32},
    {"HelpIconLight", 32, 32},
    {"TutorialsIcon", 32, 32},
    {"StoreIcon", 32, 32},
    {"BassClefIcon", 32, 32},
    {"InfoIcon", 32, 32},
    {"TrebleClefIcon", 32, 32},
    {"EditorInsertIcon", 32, 32},
    {"EditorDeleteIcon", 32, 32},
    {"EditorCursorDownIcon", 32, 32},
    {"EditorCursorUpIcon", 32, 32},
    {"LightBulbIcon", 32, 32},
    {"DocumentIcon", 32, 32},
    {"BravonixLogo", 32, 40},
    {"ShareIcon", 33, 32},
    {"ShareIconLight", 33, 32},
    {"LastImportedIcon", 33, 32},
    {"LastViewedIcon", 33, 32},
    {"GlobalTranspositionIconBb", 35, 35},
    {"GlobalTranspositionIconEb", 35, 35},
    {"GlobalTranspositionIconC", 35, 35},
    {"GlobalTranspositionIconF", 35, 35},
    {"GlobalTranspositionIconG", 35, 35},
    {"LoopingIcon", 36, 30},
    {"PracticeIcon", 36, 30},
    {"PracticeIconGlow", 36, 30},
    {"PracticeIconLight", 36, 30},
    {"MacMixerIcon", 36, 30},
    {"MixerIcon", 36, 30},
    {"MixerIconGlow", 36, 30},
    {"StopIcon", 36, 30},
    {"StopIconGlow", 36, 30},
    {"LeftHandIcon", 36, 32},
    {"RightHandIcon", 36, 32},
    {"HamburgerIcon", 36, 32},
    {"TwoHandsIcon", 46, 32},
    {"LoopSelectionIcon", 46, 40},
    {"PlaySelectionIcon", 46, 40},
    {"YouTubeIcon", 50, 50},
    {"SafariIcon", 50, 50},
    {"RepeatsIconLarge", 50, 50},
    {"MetronomeIconLarge", 52, 60},
    {"MetronomeIconLargeFlipped", 52, 60},
    {"BravonixLogoFull", 200, 41},
    {"ZorviProLogo", 300, 300},
};

// Keys are copied strings, but the values point at the groups' own rows, so the rows must outlive
// the map.
std::map<std::string, const IconImageRow*> registeredRows() {
    std::map<std::string, const IconImageRow*> rows;
    for (const auto& group : IconImages::groups()) {
        for (const IconImageRow& row : group.rows) {
            // emplace() never overwrites: on a duplicate name the first row stays in the map, the
            // failure is noted, and the walk goes on.
            EXPECT_TRUE(rows.emplace(std::string(row.name), &row).second)
                << row.name << " registered twice";
        }
    }
    return rows;
}

TEST(IconRegistry, EveryGetterIsRegisteredOnceWithItsKindAndCanvas) {
    // Adding or removing a getter means changing its table and the count here together, 105 in
    // all, so that a line lost from a table by accident is noticed.
    ASSERT_EQ(std::size(kWithParameters), 21u);
    ASSERT_EQ(std::size(kCached), 84u);
    auto rows = registeredRows();
    // Captures the map by reference, since each call removes the row it has matched.
    const auto check = [&rows](const Getter& g) {
        SCOPED_TRACE(g.name);
        const auto it = rows.find(g.name);
        // Inside the lambda a fatal failure leaves only this call, so the loops below still check
        // the remaining getters.
        ASSERT_NE(it, rows.end()) << "not registered";
        const IconImageRow& row = *it->second;
        EXPECT_EQ(row.parameters, g.parameters);
        // Ties caching to the parameter kind: a row is cached exactly when its getter takes no
        // parameters.
        EXPECT_EQ(row.isCached(), g.parameters == IconParameters::None);
        // The count-in dot takes its size from the caller's frame. Its table entry holds 0 x 0 as
        // a filler, which would not match the row's nominal 20 x 20.
        if (g.parameters != IconParameters::FrameOn) {
            EXPECT_EQ(row.canvas.width, g.width);
            EXPECT_EQ(row.canvas.height, g.height);
        }
        // Comes last because erasing invalidates the iterator. If the getter was not found this is
        // never reached, so nothing is erased.
        rows.erase(it);
    };
    for (const Getter& g : kWithParameters) {
        check(g);
    }
    for (const Getter& g : kCached) {
        check(g);
    }
    // Runs after both tables, when only unlisted rows remain. Each gets its own failure, so
    // several new drawers are all named in one run.
    for (const auto& [name, row] : rows) {
        ADD_FAILURE() << name << " is registered but is no getter of the kit";
    }
}

}  // namespace
