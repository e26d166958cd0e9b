/*
 * Pins down the export's time estimate and its output path: a factor looked up by device model
 * turns the song length into conversion time, which the progress functions add to the rendering
 * time.
 */
#include "audio/export_progress.h"

#include <gtest/gtest.h>

TEST(ExportProgressTest, AacFactorByDeviceModelWithTheDesktopAsAnythingElse) {
    struct Case {
        const char* platform;
        float factor;
    };
    for (const Case& c : {Case{"iPad2,1", 0.52f}, Case{"iPad3,4", 0.46f}, Case{"iPhone3,1", 0.39f},
                          Case{"iPhone4,1", 0.52f}, Case{"iPhone5,2", 0.39f},
                          Case{"iPod5,1", 0.46f}, Case{"x86_64", 0.01f}, Case{"", 0.01f}}) {
        SCOPED_TRACE(c.platform);
        EXPECT_EQ(audio::aacTimeFactor(c.platform), c.factor);
    }
}

TEST(ExportProgressTest, ThreeMinuteAacExportOnAnIpad2) {
    const float f = audio::aacTimeFactor("iPad2,1");
    // The estimate is 180000 ms of rendering plus 180000 * 0.52 = 93600 ms of conversion, 273600
    // in all; 273.6 s shows as 04:33, so the part of a second is dropped.
    const auto start = audio::renderingProgress(180000, 0, f);
    EXPECT_EQ(start.remainingMs, 273600);
    EXPECT_EQ(start.remainingText, "  04:33");
    EXPECT_EQ(start.fraction, 0.0f);
    const auto rendered = audio::renderingProgress(180000, 180000, f);
    EXPECT_NEAR(rendered.fraction, 0.658, 0.001);
    EXPECT_EQ(rendered.remainingMs, 93600);
    // Elapsed time here counts from the start of rendering, so conversion ends at the sum of both
    // phases.
    const auto converting = audio::conversionProgress(180000, 180000 + 93600, f);
    EXPECT_EQ(converting.remainingMs, 0);
}

TEST(ExportProgressTest, WavExportShowsTheSongLengthAndReachesOne) {
    const auto start = audio::renderingProgress(180000, 0, 0);
    EXPECT_EQ(start.remainingText, "  03:00");
    EXPECT_EQ(audio::renderingProgress(180000, 180000, 0).fraction, 1.0f);
}

TEST(ExportProgressTest, ExportPathIsAsciiAndWhole) {
    EXPECT_EQ(audio::exportWavPath("/tmp/z", "Café Noël"), "/tmp/z/Cafe Noel.wav");
    // A trailing slash is not doubled, and the two characters without an ASCII form become two
    // underscores.
    EXPECT_EQ(audio::exportWavPath("/tmp/z/", "日本"), "/tmp/z/__.wav");
    const QString longTitle(300, QLatin1Char('a'));
    EXPECT_EQ(audio::exportWavPath("/tmp/z", longTitle), "/tmp/z/" + longTitle + ".wav");
}
