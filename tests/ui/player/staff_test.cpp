/*
 * Checks how a key name becomes a drawn key signature: how many sharps or flats it has, which
 * kind, where each one stands, and how the view's size follows its scale. Names are first mapped
 * to a row of the table through rowKey, so different spellings of one key share a signature.
 */
#include <gtest/gtest.h>

#include "ui/player/key_signature_staff.h"
#include "ui/player/transposition_staff_view.h"

namespace ui::player {
namespace {

using key_signature_staff::Accidental;
using key_signature_staff::accidentalCount;
using key_signature_staff::placedAccidentals;
using key_signature_staff::rowKey;

TEST(TranspositionStaff, EveryKeyNameDrawsItsSignature) {
    struct Case {
        const char* key;
        // The sign carries the kind and the size the number, so one value covers both checks
        // below. "F#" expects -6 because it is drawn through the row of "Gb", with six flats.
        int count;  // flats negative
    };
    const Case cases[] = {
        // The library's 24 names.
        {"C", 0},
        {"Db", -5},
        {"D", 2},
        {"Eb", -3},
        {"E", 4},
        {"F", -1},
        {"Gb", -6},
        {"G", 1},
        {"Ab", -4},
        {"A", 3},
        {"Bb", -2},
        {"B", 5},
        {"A-", 0},
        {"Bb-", -5},
        {"B-", 2},
        {"C-", -3},
        {"C#-", 4},
        {"D-", -1},
        {"Eb-", -6},
        {"E-", 1},
        {"F-", -4},
        {"F#-", 3},
        {"G-", -2},
        {"G#-", 5},
        // Names without a row of their own, through their enharmonic row.
        {"F#", -6},
        {"D#-", -6},
        {"C#", -5},
        {"A#-", -5},
        {"G#", -4},
        {"Cb", 5},
        {"Db-", 4},
        // No key: the staff alone.
        {"123", 0},
        {"", 0},
        {"Xy", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(accidentalCount(key), c.count);
        const auto placed = placedAccidentals(key, 1);
        // Asserted before the loop, because with no accidentals placed the loop would check
        // nothing and pass.
        ASSERT_EQ(static_cast<int>(placed.size()), std::abs(c.count));
        for (const auto& accidental : placed) {
            EXPECT_EQ(accidental.kind, c.count < 0 ? Accidental::Flat : Accidental::Sharp);
        }
    }
    EXPECT_EQ(rowKey(QStringLiteral("F#")), QStringLiteral("Gb"));
    EXPECT_EQ(rowKey(QStringLiteral("D#-")), QStringLiteral("Eb-"));
}

TEST(TranspositionStaff, AccidentalsStandInTheirPlaces) {
    const auto flats = placedAccidentals(QStringLiteral("Gb"), 1);
    const double flatY[] = {24.3, 4.5, 30.0, 11.6, 37.6, 17.4};
    // The loop runs over what was placed, so the list of heights needs an entry for each: six for
    // "Gb", and five for "B" further down.
    for (std::size_t i = 0; i < flats.size(); ++i) {
        EXPECT_DOUBLE_EQ(flats[i].x, 40 + 13.0 * static_cast<double>(i));
        EXPECT_NEAR(flats[i].y, flatY[i], 1e-9);
    }
    const auto sharps = placedAccidentals(QStringLiteral("B"), 1);
    const double sharpY[] = {-0.5, 19, -6, 12.5, 32};
    for (std::size_t i = 0; i < sharps.size(); ++i) {
        // Sharps stand 15 apart where flats stand 13 apart; both start at 40.
        EXPECT_DOUBLE_EQ(sharps[i].x, 40 + 15.0 * static_cast<double>(i));
        EXPECT_NEAR(sharps[i].y, sharpY[i], 1e-9);
    }
    const auto small = placedAccidentals(QStringLiteral("F"), 0.7);
    ASSERT_EQ(small.size(), 1u);
    // The x value scales directly, 40 * 0.7 = 28. The height does not: 19.5 is not 0.7 times the
    // 24.3 of Gb's first flat, which would be 17.01.
    EXPECT_NEAR(small[0].x, 28, 1e-9);
    EXPECT_NEAR(small[0].y, 19.5, 1e-9);
}

TEST(TranspositionStaff, TheViewScalesItsFrame) {
    TranspositionStaffView view;
    EXPECT_EQ(view.size(), QSize(136, 100));
    view.configureForKeySignature(QStringLiteral("F"));
    view.setScale(0.7);
    // 136 * 0.7 = 95.2 becomes 95 whole pixels, and 100 * 0.7 is 70. Scaling must also leave the
    // configured key in place.
    EXPECT_EQ(view.size(), QSize(95, 70));
    EXPECT_EQ(view.currentKey(), QStringLiteral("F"));
}

}  // namespace
}  // namespace ui::player
