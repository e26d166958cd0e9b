/*
 * Checks that sound libraries loaded at run time report failure through a false result and an
 * error text, and that the function tables for FluidSynth, PortAudio, libsndfile and FFmpeg fill
 * completely. The second test needs those libraries installed.
 */
#include "audio/detail/shared_library.h"
#include "audio/detail/ffmpeg_api.h"
#include "audio/detail/fluidsynth_api.h"
#include "audio/detail/portaudio_api.h"
#include "audio/detail/sndfile_api.h"

#include <gtest/gtest.h>

namespace {

using audio::detail::SharedLibrary;

TEST(SharedLibrary, MissingLibraryOrSymbolIsReportedNotCalled) {
    SharedLibrary missing("libzorvi-no-such-library.so.0");
    EXPECT_FALSE(missing.isOpen());
    EXPECT_TRUE(missing.error().contains(QStringLiteral("libzorvi-no-such-library")));
    // Starts as null so that the check below can tell that a failed resolve left it alone.
    double (*function)(double) = nullptr;
    EXPECT_FALSE(missing.resolve("cos", function));
    EXPECT_EQ(function, nullptr);

    SharedLibrary math("libm.so.6");
    ASSERT_TRUE(math.isOpen()) << math.error().toStdString();
    // The library is open here and only the symbol is absent; a later resolve must still succeed.
    EXPECT_FALSE(math.resolve("zorvi_no_such_function", function));
    EXPECT_FALSE(math.error().isEmpty());
    ASSERT_TRUE(math.resolve("cos", function));
    EXPECT_DOUBLE_EQ(function(0.0), 1.0);
}

// Every function the audio layer calls exists in the libraries this build names;
// a missing one would otherwise only show when a user first plays or exports.
TEST(SoundLibraries, EveryCalledFunctionResolves) {
    // All four loads run before the loop starts, so one failure does not hide another.
    for (const foundation::Status& loaded :
         {audio::detail::loadFluidSynth(), audio::detail::loadPortAudio(),
          audio::detail::loadSndFile(), audio::detail::loadFFmpeg()}) {
        EXPECT_TRUE(loaded.ok()) << loaded.error().detail.toStdString();
    }
    EXPECT_NE(audio::detail::fluidsynthApi().fluid_synth_noteon, nullptr);
    EXPECT_NE(audio::detail::ffmpegApi().swr_convert, nullptr);
    EXPECT_NE(audio::detail::ffmpegApi().avformat_write_header, nullptr);
}

}  // namespace
