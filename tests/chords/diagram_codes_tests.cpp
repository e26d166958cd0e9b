/*
 * Checks how the text of a diagram code is decoded into strings or keys for drawing, including
 * codes that are too short, too long or damaged.
 */
#include <gtest/gtest.h>

#include "chords/diagram_codes.h"

using namespace chords;

namespace {

using Kind = FretString::Kind;

// A stopped string's space counts from 0, so fret digit 1 is space 0 and 3 is space 2. The result
// has as many strings as were asked for, whatever the length of the code.
TEST(DiagramCodes, FretCodesReadStringByString) {
    struct Case {
        const char* name;
        QString code;
        int strings;
        QList<FretString> expected;
    };
    const QList<Case> cases = {
        {"guitar",
         "x13301",
         6,
         {{Kind::NotPlayed, 0},
          {Kind::Stopped, 0},
          {Kind::Stopped, 2},
          {Kind::Stopped, 2},
          {Kind::Open, 0},
          {Kind::Stopped, 0}}},
        {"short code: the missing strings are not played",
         "02",
         4,
         {{Kind::Open, 0}, {Kind::Stopped, 1}, {Kind::NotPlayed, 0}, {Kind::NotPlayed, 0}}},
        {"long code is cut", "123456", 2, {{Kind::Stopped, 0}, {Kind::Stopped, 1}}},
        {"no strings", "x", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<FretString> got = fretStrings(c.code, c.strings);
        // The sizes have to match before the loop indexes both lists.
        ASSERT_EQ(got.size(), c.expected.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].kind, c.expected[i].kind) << "string " << i;
            EXPECT_EQ(got[i].space, c.expected[i].space) << "string " << i;
        }
    }
}

TEST(DiagramCodes, KeyPositionsAreTheLeadingNumbers) {
    EXPECT_EQ(keyPositions(""), QList<int>{});
    // Splitting "12ab--x" at the dashes gives "12ab", an empty element and "x", read as 12, 0 and
    // 0. Only an entirely empty code gives no keys.
    EXPECT_EQ(keyPositions("14-18-21"), (QList<int>{14, 18, 21}));
    EXPECT_EQ(keyPositions("7"), QList<int>{7});
    // A damaged code still draws: an element without a number is key 0.
    EXPECT_EQ(keyPositions("12ab--x"), (QList<int>{12, 0, 0}));
    EXPECT_TRUE(isBlackKey(15));
    EXPECT_FALSE(isBlackKey(14));
}

}  // namespace
