/*
 * Checks the coder that scrambles chart text for storage and turns it back. nascondi puts a tag in
 * front and mixes the text in blocks of 50 units; sbroglia recognises the tag and returns other
 * text unchanged. The tests fix the lengths at which each step sets in, the characters allowed in
 * the output, and the exact return of random charts.
 */
#include <gtest/gtest.h>

#include "model/zorvi_coder.h"

#include <QRandomGenerator>
#include <QStringList>

namespace model {
namespace {

TEST(ZorviCoder, Lengths) {
    EXPECT_EQ(ZorviCoder::nascondi(QString()), QString());
    // Four units are too short to be scrambled and get no tag. From five on the tag of ten units
    // is added, hence the 15 below.
    EXPECT_EQ(ZorviCoder::nascondi(QStringLiteral("[C ]")), u"[C ]");
    EXPECT_EQ(ZorviCoder::sbroglia(QStringLiteral("[C ]")), u"[C ]");
    const QString five = ZorviCoder::nascondi(QStringLiteral("[C7 ]"));
    EXPECT_EQ(five.size(), 15);
    EXPECT_TRUE(five.startsWith(ZorviCoder::tag()));
    EXPECT_EQ(ZorviCoder::sbroglia(five), u"[C7 ]");
    // A tag with nothing after it is not taken for scrambled text, and neither is the plain chart
    // below, which has no tag.
    EXPECT_EQ(ZorviCoder::sbroglia(ZorviCoder::tag()), ZorviCoder::tag());
    const QString plain = QStringLiteral("*A[T44C^7 |A-7 |D-7 |G7 ]");
    EXPECT_EQ(ZorviCoder::sbroglia(plain), plain);
}

TEST(ZorviCoder, BlocksPermutedOnlyWithTwoUnitsAfter) {
    const QString base = QString(50, u'a') + QStringLiteral("bcdefghijklmnopqrstuvwxy");
    // Only one unit follows the first 50, so the block must stay as it is. The "#" is its last
    // unit and the only one that differs, so moving it would show.
    const QString text51 = QString(49, u'.') + QStringLiteral("#.");  // 51 units
    const QString scrambled51 = ZorviCoder::nascondi(text51).mid(10);
    EXPECT_EQ(scrambled51, text51);
    QString text52;
    // Two units follow the block here, enough to have it mixed; they themselves stay in place. The
    // changing characters make a new order visible.
    for (int i = 0; i < 52; ++i) {
        text52.append(QChar(u'0' + i % 40));
    }
    const QString scrambled52 = ZorviCoder::nascondi(text52).mid(10);
    EXPECT_NE(scrambled52.left(50), text52.left(50));
    EXPECT_EQ(scrambled52.mid(50), text52.mid(50));
    EXPECT_EQ(ZorviCoder::sbroglia(ZorviCoder::nascondi(base)), base);
}

TEST(ZorviCoder, TagAndSubstitutesAreSafe) {
    const QString tag = ZorviCoder::tag();
    EXPECT_EQ(tag.size(), 10);
    for (const QChar c : tag) {
        EXPECT_FALSE(QStringLiteral("=%&<").contains(c));
        EXPECT_GE(c.unicode(), 0x20);
        EXPECT_LT(c.unicode(), 0x7f);
    }
    const QString scrambled = ZorviCoder::nascondi(QStringLiteral("*A[T44C |D | E | F ]"));
    // The input has none of these four characters, so one found here would come from the tag or a
    // substitution.
    for (const QChar c : scrambled) {
        EXPECT_FALSE(QStringLiteral("=%&<").contains(c));
    }
}

// Random charts with emoji and other non-BMP letters in staff texts come back exactly,
// and no surrogate pair is ever split in the stored text.
TEST(ZorviCoder, RoundTripKeepsSurrogatePairs) {
    const QStringList tokens = {
        QStringLiteral("["),
        QStringLiteral("]"),
        QStringLiteral("|"),
        QStringLiteral(" "),
        QStringLiteral("T44"),
        QStringLiteral("*A"),
        QStringLiteral("C^7"),
        QStringLiteral("Bb-7"),
        QStringLiteral("F#h7/C"),
        QStringLiteral("{"),
        QStringLiteral("}"),
        QStringLiteral("N1"),
        QStringLiteral("p"),
        QStringLiteral("Z"),
        QStringLiteral("x"),
        QStringLiteral("<\U0001F3B7 solo>"),
        QStringLiteral("<\U0001D11E>"),
        QStringLiteral("C*\U0001F600*"),
        QStringLiteral("<caf\u00e9>"),
    };
    // The fixed seed gives the same 500 charts in each run, so a failure can be repeated.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 500; ++round) {
        QString chart;
        const int length = random.bounded(1, 80);
        for (int t = 0; t < length; ++t) {
            chart += tokens.at(random.bounded(tokens.size()));
        }
        const QString stored = ZorviCoder::nascondi(chart);
        ASSERT_EQ(ZorviCoder::sbroglia(stored), chart) << chart.toStdString();
        // Scrambled text is longer than the chart only by the tag, whose ten ASCII characters take
        // ten bytes. Apart from that the size in UTF-8 must not change.
        EXPECT_EQ(stored.toUtf8().size() - (stored.size() > chart.size() ? 10 : 0),
                  chart.toUtf8().size());
        for (qsizetype i = 0; i < stored.size(); ++i) {
            // A high surrogate must have its low half right behind it. That half is then skipped,
            // so a low one met on its own is a split pair.
            if (stored.at(i).isHighSurrogate()) {
                ASSERT_TRUE(i + 1 < stored.size() && stored.at(i + 1).isLowSurrogate());
                ++i;
            } else {
                ASSERT_FALSE(stored.at(i).isLowSurrogate());
            }
        }
    }
}

}  // namespace
}  // namespace model
