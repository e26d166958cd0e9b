/*
 * Checks printf-like formatting against a table of expected texts, then that a LogCapture collects
 * lines from both log and printError.
 */
#include <gtest/gtest.h>

#include "foundation/log.h"

namespace {

using foundation::formatString;

// Mismatched formats must still give a result: a missing argument reads "(null)" for %@ and 0 for
// %d, a surplus one is ignored, an unknown conversion vanishes with its letter, and a lone % at
// the end stays.
TEST(FormatString, FillsPrintfLikeFormats) {
    struct Case {
        const char* name;
        QString actual;
        QString expected;
    };
    // The formatting runs while this table is built, before any SCOPED_TRACE, so a crash in
    // formatString is not labelled with a case name.
    const Case cases[] = {
        {"object", formatString("corrupted song: %@", QStringLiteral("Blue Bossa")),
         QStringLiteral("corrupted song: Blue Bossa")},
        {"name and number", formatString("%@ %i", QStringLiteral("Playlist"), 2),
         QStringLiteral("Playlist 2")},
        {"signed and text", formatString("FMOD error! (%d) %s", -36, "bad handle"),
         QStringLiteral("FMOD error! (-36) bad handle")},
        {"long modifiers", formatString("%ld/%lld/%lu", 1L, 2LL, 3UL), QStringLiteral("1/2/3")},
        {"real precision", formatString("%.2f", 3.14159), QStringLiteral("3.14")},
        {"zero padding", formatString("%02d:%02d", 3, 7), QStringLiteral("03:07")},
        {"hex", formatString("%02X", 255), QStringLiteral("FF")},
        {"number as object", formatString("%@", 42), QStringLiteral("42")},
        {"percent", formatString("100%%"), QStringLiteral("100%")},
        {"missing argument", formatString("a %@ b %d"), QStringLiteral("a (null) b 0")},
        {"extra argument", formatString("plain", 1), QStringLiteral("plain")},
        {"dangling percent", formatString("50%"), QStringLiteral("50%")},
        {"unknown conversion", formatString("%y!"), QStringLiteral("!")},
        {"text width", formatString("[%-4s|%3s]", "ab", "c"), QStringLiteral("[ab  |  c]")},
        {"unicode", formatString("%@ \u00e9", QStringLiteral("caf\u00e9")),
         QStringLiteral("caf\u00e9 \u00e9")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

// The capture is created first so that both lines fall within its lifetime. Lines are compared in
// the order they were logged, already formatted.
TEST(Log, CaptureCollectsLinesOfEveryStream) {
    foundation::LogCapture capture;
    foundation::log("Unable to read archive. Exception %@", QStringLiteral("truncated"));
    foundation::printError("FMOD error! (%d) %s", 1, "x");
    EXPECT_EQ(capture.lines(),
              (QStringList{QStringLiteral("Unable to read archive. Exception truncated"),
                           QStringLiteral("FMOD error! (1) x")}));
    EXPECT_TRUE(capture.contains(QStringLiteral("truncated")));
}

}  // namespace
