/*
 * Feeds short chart strings to walkChart and checks which callbacks arrive, in what order and at
 * which coordinates. Recorder flattens the callbacks it overrides into Event records, a text tag
 * plus a position, so a whole layout can be compared as a list. The walk helper runs one chart
 * through a fresh Recorder and returns its events, and expectEvents compares two such lists. The
 * expected numbers depend on the {0, 0, 1, 1} passed to walkChart: cells are 19 wide from x = 11,
 * sixteen to a row, and rows are 48.3 apart from y = 38.
 */
#include "chart/chart_walk.h"

#include <gtest/gtest.h>

#include <vector>

namespace chart {
namespace {

struct Event {
    QString what;
    double x = 0;
    double y = 0;
};

class Recorder : public model::ChartLayoutHandler {
public:
    std::vector<Event> events;
    // Kept apart from events so that hook calls neither shift the indices nor change the counts
    // the tests rely on.
    std::vector<Event> hooks;

    void barLineHook(BarLineKind, double x, double y) override { hooks.push_back({"hook", x, y}); }
    void barLine(BarLineKind kind, double x, double y) override {
        // Indexed by the enum's numeric value, so the order must match BarLineKind; a seventh kind
        // would read past the end.
        static const char* names[] = {"|", "[", "]", "Z", "{", "}"};
        events.push_back({names[static_cast<int>(kind)], x, y});
    }
    // Joins the parts into one tag, such as "C-7/Bb" with a bass or "D-7(alt)" for an alternate
    // chord.
    void chord(const ChordToken& c, double x, double y) override {
        events.push_back({c.root + c.quality + (c.bass.isEmpty() ? "" : "/" + c.bass) +
                              (c.alternate ? "(alt)" : ""),
                          x, y});
    }
    void rehearsalMark(QChar letter, double x, double y) override {
        events.push_back({QStringLiteral("*") + letter, x, y});
    }
    void timeSignature(const QString& pair, double x, double y) override {
        events.push_back({"T" + pair, x, y});
    }
    void cellSymbol(QChar token, double x, double y, bool) override {
        events.push_back({QString(token), x, y});
    }
    void staffText(const QString& text, int raise, double x, double y) override {
        events.push_back({"<" + text + ">" + QString::number(raise), x, y});
    }
};

std::vector<Event> walk(const QString& chart) {
    Recorder recorder;
    walkChart(chart, {0, 0, 1, 1}, recorder);
    return recorder.events;
}

void expectEvents(const std::vector<Event>& actual, const std::vector<Event>& expected) {
    // Guards the indexing below. A failed ASSERT leaves only this helper, and the calling test
    // carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].what, expected[i].what);
        // Compares in float precision, which lets expectations such as 86.3f match coordinates
        // delivered as double.
        EXPECT_FLOAT_EQ(actual[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(actual[i].y, expected[i].y);
    }
}

// Sixteen bars in four rows of four: repeats, rehearsal marks, a time signature.
TEST(ChartWalk, SixteenBarChartLaysOutRowsOfFourBars) {
    const QString chart = QStringLiteral(
        "*A{T44C^7   |A-7   |D-7   |G7   }"
        "*B[F^7   |F-6   |C^7   |A7   ]"
        "[D-7   |G7   |E-7   |A7   ]"
        "D-7   |G7   |C6   |x   Z");
    const auto events = walk(chart);
    const float row2 = 38 + 48.3f;
    const float row3 = static_cast<float>(row2 + 48.3);
    const float row4 = static_cast<float>(row3 + 48.3);
    // Row 1 and the start of row 2.
    const std::vector<Event> expected = {
        {"*A", 11, 38},  {"{", 11, 38},    {"T44", 11, 38},  {"C^7", 11, 38},   {"|", 87, 38},
        {"A-7", 87, 38}, {"|", 163, 38},   {"D-7", 163, 38}, {"|", 239, 38},    {"G7", 239, 38},
        {"}", 315, 38},  {"*B", 11, row2}, {"[", 11, row2},  {"F^7", 11, row2},
    };
    // Compares only the first 14 events; the rest of the chart is covered by the checks that
    // follow.
    expectEvents({events.begin(), events.begin() + expected.size()}, expected);
    // Every row closes at 315 and the last row ends with the final bar line.
    int closing = 0;
    for (const Event& e : events) {
        // Four bars of four 19-wide cells end at 11 + 16 * 19 = 315, so this counts the signs
        // closing the rows: "}", "]", "]" and "Z".
        if (e.x == 315) {
            ++closing;
        }
    }
    EXPECT_EQ(closing, 4);
    EXPECT_EQ(events[events.size() - 2].what, "x");
    EXPECT_FLOAT_EQ(events[events.size() - 2].x, 239);
    EXPECT_FLOAT_EQ(events.back().y, row4);
    EXPECT_EQ(events.back().what, "Z");
}

TEST(ChartWalk, FullRowClosingBarLineOpensTheNextRow) {
    QString chart = QStringLiteral("|");
    for (int i = 0; i < 16; ++i) {
        chart += QStringLiteral("C,");
    }
    chart += QStringLiteral("|D");
    Recorder recorder;
    walkChart(chart, {0, 0, 1, 1}, recorder);
    std::vector<Event> bars;
    for (const Event& e : recorder.events) {
        if (e.what == "|") {
            bars.push_back(e);
        }
    }
    expectEvents(bars, {{"|", 11, 38}, {"|", 315, 38}, {"|", 11, 86.3f}});
    // Event 0 is the opening bar line, so index 16 is the sixteenth chord, in the row's last cell:
    // 11 + 15 * 19 = 296.
    EXPECT_FLOAT_EQ(recorder.events[16].x, 296);
}

TEST(ChartWalk, ReadsChordGrammar) {
    struct Case {
        const char* chart;
        std::vector<const char*> chords;
    };
    const Case cases[] = {
        {"Bb7 ", {"Bb7"}},       {"B#9 ", {"B#9"}},  // "#" after B belongs to the quality
        {"Fb6 ", {"Fb6"}},                           // so does "b" after F
        {"C-7/Bb ", {"C-7/Bb"}}, {"C*m7b13* ", {"Cm7b13"}}, {"C(D-7)E ", {"C", "D-7(alt)", "E"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chart);
        const auto events = walk(QString::fromLatin1(c.chart));
        // Must stop the test on a mismatch, because the loop indexes chords by the event count.
        ASSERT_EQ(events.size(), c.chords.size());
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].what, QString::fromLatin1(c.chords[i]));
        }
    }
    // The alternate chord shares its cell; the next chord moves on one cell.
    const auto alt = walk(QStringLiteral("C(D-7)E "));
    EXPECT_FLOAT_EQ(alt[1].x, 11);
    EXPECT_FLOAT_EQ(alt[2].x, 30);
    // A blank after a chord is an empty cell of its own.
    EXPECT_FLOAT_EQ(walk(QStringLiteral("C F "))[1].x, 49);
    // A comma separates chords without using up a cell, so F lands at 11 + 19 = 30 rather than 49.
    EXPECT_FLOAT_EQ(walk(QStringLiteral("C,F "))[1].x, 30);
    // "Y" ends a quality here as everywhere: the editor writes a vertical space right
    // after a chord ("G7Y"), which once drew as the chord "G7Y" with no space.
    const auto spaced = walk(QStringLiteral("G7Y C "));
    ASSERT_EQ(spaced.size(), 2u);
    EXPECT_EQ(spaced[0].what, "G7");
    EXPECT_EQ(spaced[1].what, "C");
    EXPECT_FLOAT_EQ(spaced[1].x, 49);
    EXPECT_FLOAT_EQ(spaced[1].y, spaced[0].y + 20);
}

TEST(ChartWalk, StaffTextRaiseAndVerticalSpaceAfterFullRow) {
    const auto text = walk(QStringLiteral("<*36Fine>"));
    ASSERT_EQ(text.size(), 1u);
    // The "*36" prefix is stripped from the text and reaches the handler as a raise of 24.
    EXPECT_EQ(text[0].what, "<Fine>24");

    // "|" beyond the limit followed by "Y": the bar line is drawn after the space.
    QString chart = QStringLiteral("|");
    // Blanks fill the sixteen cells without producing events.
    for (int i = 0; i < 16; ++i) {
        chart += QStringLiteral(" ");
    }
    chart += QStringLiteral("|YC");
    std::vector<Event> bars;
    for (const Event& e : walk(chart)) {
        if (e.what == "|") {
            bars.push_back(e);
        }
    }
    // The closing line stays at y = 38, while its repeat on the next row includes the space: 38 +
    // 48.3 + 20 = 106.3.
    expectEvents(bars, {{"|", 11, 38}, {"|", 315, 38}, {"|", 11, 106.3f}});
}

TEST(ChartWalk, ChartsCutShortEndQuietly) {
    for (const char* chart : {"C", "C*", "C*m7", "C7/", "T4", "N", "<", "|YY", "C7/B"}) {
        SCOPED_TRACE(chart);
        // Nothing is asserted about the result; the loop only requires the walk to return when the
        // text stops inside a token.
        walk(QString::fromLatin1(chart));
    }
    // A lone root at the end of the text yields no chord, whereas "C7/B", cut right after its
    // bass, still does.
    EXPECT_TRUE(walk(QStringLiteral("C")).empty());
    ASSERT_EQ(walk(QStringLiteral("C7/B")).size(), 1u);
    EXPECT_EQ(walk(QStringLiteral("C7/B"))[0].what, "C7/B");
}

}  // namespace
}  // namespace chart
