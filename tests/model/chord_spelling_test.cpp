#include <gtest/gtest.h>

#include "model/catalogues.h"
#include "model/chord_spelling.h"
#include "model/text_helpers.h"
#include "test_support.h"

#include <optional>
#include <string>

namespace model {
namespace {

std::string readingOf(const QString& written) {
    const std::optional<QString> quality = chartQualityOf(written);
    return quality ? "\"" + quality->toStdString() + "\"" : "none";
}

// The spellings `zorvi help add` shows and musicians type, each as the chart's quality.
TEST(ChordSpelling, TypedSpellingsReadAsTheChartsQualities) {
    const struct {
        const char* written;
        const char* chart;  // nullptr: no quality of the chart's
    } cases[] = {
        {"m7b5", "h7"},
        {"m6", "-6"},
        {"m7", "-7"},
        {"m", "-"},
        {"min", "-"},
        {"min7", "-7"},
        {"m9", "-9"},
        {"m11", "-11"},
        {"maj7", "^7"},
        {"maj9", "^9"},
        {"dim", "o"},
        {"dim7", "o7"},
        {"aug", "+"},
        {"7+", "7#5"},
        {"sus4", "sus"},
        {"7sus4", "7sus"},
        {"add2", "add9"},
        {"Maj7", "^7"},
        {"MAJ7", "^7"},
        {"M7", "^7"},
        {"ma7", "^7"},
        {"mi7", "-7"},
        {"min7b5", "-7b5"},
        {"m69", "-69"},
        {"maj7#11", "^7#11"},
        {"\u03947", "^7"},
        {"\u0394", "^"},
        {"\u22067", "^7"},
        {"\u00f87", "h7"},
        {"\u00b07", "o7"},
        {"sus2", "2"},
        {"m(maj7)", "-^7"},
        {"mMaj7", "-^7"},
        {"minmaj7", "-^7"},
        {"7\u266d9", "7b9"},
        {"\u22127", "-7"},  // the minus sign
        {"\u20137b5", "-7b5"},
        {"mM7", "-^7"},
        {"mM9", "-^9"},
        {"7(b9)", "7b9"},
        {"-(^7)", "-^7"},
        {"(maj7)", "^7"},
        // Tensions in a parenthesis, whatever stands between them and in any order.
        {"7(b9,#11)", "7b9#11"},
        {"7(b9, #11)", "7b9#11"},
        {"7(b9 #11)", "7b9#11"},
        {"7(#11,b9)", "7b9#11"},
        {"7(#11)(b9)", "7b9#11"},
        {"13(#11)", "13#11"},
        {"7(#9,b5)", "7#9b5"},
        {"7(b13,b9)", "7b9b13"},
        // The chart's own qualities stay as written, even where a family maps them.
        {"-7", "-7"},
        {"h", "h"},
        {"^", "^"},
        {"11", "11"},
        {"7b5", "7b5"},
        {"7b9#5", "7b9#5"},
        {"-7b5", "-7b5"},
        {"", ""},
        // No quality of the chart's; a free quality keeps its own reading.
        {"foo", nullptr},
        {"madd9", nullptr},
        // The chart has no such quality: it stays free, not a neighbour's harmony.
        {"7sus2", nullptr},
        {"m(add9)", nullptr},
        {"n", nullptr},
        {"*m7*", nullptr},
        {"alt", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(readingOf(QString::fromUtf8(c.written)),
                  c.chart ? "\"" + std::string(c.chart) + "\"" : "none");
    }
}

// The band reads a spelling through the chart's quality: for every spelling its
// families knew, the family stays the one it was, so existing charts play as before.
TEST(ChordSpelling, TheBandsFamiliesStayAsTheyWere) {
    QStringList spellings = chordQualitiesArray();
    spellings << QStringLiteral("m7b5") << QStringLiteral("m") << QStringLiteral("min")
              << QStringLiteral("m6") << QStringLiteral("min6") << QStringLiteral("m7")
              << QStringLiteral("min7") << QStringLiteral("min9") << QStringLiteral("m9")
              << QStringLiteral("min11") << QStringLiteral("m11") << QStringLiteral("m+5")
              << QStringLiteral("m#5") << QStringLiteral("-+5") << QStringLiteral("-^")
              << QStringLiteral("m^") << QStringLiteral("aug") << QStringLiteral("add2")
              << QStringLiteral("add6") << QStringLiteral("dim") << QStringLiteral("dim7")
              << QStringLiteral("maj7") << QStringLiteral("maj9") << QStringLiteral("maj13")
              << QStringLiteral("7+") << QStringLiteral("+7") << QStringLiteral("sus4")
              << QStringLiteral("7sus4") << QStringLiteral("sus7") << QStringLiteral("");
    for (const QString& written : spellings) {
        SCOPED_TRACE(written.toStdString());
        const std::optional<QString> chart = chartQualityOf(written);
        ASSERT_TRUE(chart);
        EXPECT_EQ(genericQualityFromQuality(*chart).toStdString(),
                  genericQualityFromQuality(written).toStdString());
    }
}

// The parser keeps what was written: a stored chart reads and writes as before, and
// the reading above is applied where the chord is drawn, played or looked up.
TEST(ChordSpelling, TheParserKeepsTheWrittenSpelling) {
    const QList<Measure> bars = test::parseBars(QStringLiteral("[Dm6 Bbm7b5 |Am7 Cmaj7/E ]"));
    ASSERT_EQ(bars.size(), 2);
    const QStringList written = {QStringLiteral("m6"), QStringLiteral("m7b5"), QStringLiteral("m7"),
                                 QStringLiteral("maj7")};
    const QStringList chart = {QStringLiteral("-6"), QStringLiteral("h7"), QStringLiteral("-7"),
                               QStringLiteral("^7")};
    int k = 0;
    for (const Measure& bar : bars) {
        for (const Chord& chord : bar.chords) {
            ASSERT_LT(k, written.size());
            EXPECT_EQ(chord.quality, written.at(k));
            EXPECT_EQ(chartQualityOf(chord.quality), chart.at(k));
            ++k;
        }
    }
    EXPECT_EQ(k, 4);
}

}  // namespace
}  // namespace model
