/*
 * Pins the fixed lists behind styles, chord qualities, scale degrees and click sounds by size,
 * order and uniqueness, so an accidental edit to an entry shows up as a failure.
 */
#include <gtest/gtest.h>

#include "model/catalogues.h"

#include <QSet>

namespace model {
namespace {

TEST(Catalogues, Styles) {
    const auto catalogue = stylesCatalogue();
    EXPECT_EQ(catalogue.value(QStringLiteral("Jazz")).size(), 27);
    EXPECT_EQ(catalogue.value(QStringLiteral("Latin")).size(), 8);
    EXPECT_EQ(catalogue.value(QStringLiteral("Pop")).size(), 12);
    QSet<QString> names;
    for (const QString& family : styleFamilies()) {
        for (const QString& name : catalogue.value(family)) {
            names.insert(name);
        }
    }
    // 27 + 8 + 12 = 47, and the set drops duplicates, so a name listed under two families would
    // make the count fall short.
    EXPECT_EQ(names.size(), 47);
    EXPECT_TRUE(names.contains(QStringLiteral("Cuba: Son Montuno 2\u20133")));
    EXPECT_EQ(catalogue.value(QStringLiteral("Pop")).last(), u"RnB");
}

TEST(Catalogues, Lists) {
    const QStringList& qualities = chordQualitiesArray();
    EXPECT_EQ(qualities.size(), 61);
    EXPECT_EQ(qualities.first(), u"5");
    EXPECT_EQ(qualities.last(), u"11");
    // Compares addresses, not contents: repeated calls must return the same list object.
    EXPECT_EQ(&chordQualitiesArray(), &qualities);
    EXPECT_EQ(QSet<QString>(qualities.begin(), qualities.end()).size(), 61);
    EXPECT_EQ(majorNumberNotationArray().join(u' '), u"1 b2 2 b3 3 4 #4 5 b6 6 b7 7");
    // Differs from the major row only at the seventh entry, b5 instead of #4.
    EXPECT_EQ(minorNumberNotationArray().join(u' '), u"1 b2 2 b3 3 4 b5 5 b6 6 b7 7");
    EXPECT_EQ(clickSounds(), (QList<int>{900, 901, 902, 903, 904, 905, 906, 907}));
    EXPECT_EQ(clickSoundKey(900), u"CLICK_COWBELL");
    EXPECT_EQ(clickSoundKey(907), u"CLICK_DRUMSTICKS");
    // 908 is one past the last id; an unknown id gives an empty key.
    EXPECT_TRUE(clickSoundKey(908).isEmpty());
}

TEST(Catalogues, UnderscoredStyleName) {
    // The colon and space together yield one underscore, and the en dash becomes one too.
    EXPECT_EQ(underscoredStyleName(QStringLiteral("Cuba: Son Montuno 2\u20133")),
              u"cuba_son_montuno_2_3");
    EXPECT_EQ(underscoredStyleName(QStringLiteral("Latin/Swing")), u"latin_swing");
}

}  // namespace
}  // namespace model
