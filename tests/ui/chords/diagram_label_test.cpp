/*
 * Checks the label made from a chord name and the minor-sign setting, row by row, with a null name
 * tested apart because QString compares null and empty as equal.
 */
#include "ui/chords/diagram_label.h"

#include <gtest/gtest.h>

namespace ui::chords {
namespace {

TEST(DiagramLabel, FollowsTheNoChordMinorAndSixNineRules) {
    struct Case {
        const char* name;
        bool useM;
        const char* label;
    };
    // "C-69" meets two rules at once, giving "Cm6/9 " with its trailing space, while "F#7b9" has a
    // 9 but no "69" and stays as it is.
    const Case cases[] = {
        {"n", false, "N.C."},          {"Cn/E", false, "N.C."},
        {"Cn", false, "N.C."},         {"Cmin", false, "Cmin"},
        {"Cmin/Bb", false, "Cmin/Bb"}, {"C/Bn", false, "N.C."},  // the whole name ends in "n"
        {"Cmin/Bn", false, "Cmin/Bn"}, {"D-7", true, "Dm7"},
        {"D-7", false, "D-7"},         {"C-^7/B", true, "Cm^7/B"},
        {"C69", false, "C6/9 "},       {"C-69", true, "Cm6/9 "},
        {"F#7b9", true, "F#7b9"},      {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(diagramLabel(QString::fromUtf8(c.name), c.useM), QString::fromUtf8(c.label));
    }
}

TEST(DiagramLabel, NullNameGivesNoLabel) {
    EXPECT_TRUE(diagramLabel(QString(), true).isNull());
}

}  // namespace
}  // namespace ui::chords
