/*
 * Checks the player as the screens use it: how it resolves and stores a song's settings, starts,
 * pauses, loops and stops the band, and tells the display. A start goes through three states:
 * generating for 100 ms after the press, paused for another 500 ms, then playing. Tests step the
 * clock to the state they need, and playFor() renders sound along the way. The settings, store and
 * persisted maps are shared with the player, so values meant for a start are written before it.
 * Recorded names and display calls pile up, so tests clear them just before the step under
 * examination.
 */
#include "player_test_support.h"

#include "audio/audio_notifications.h"
#include "audio/midi_file.h"

#include <QSet>

#include <functional>

using namespace player_test;

namespace {

// persistKey() joins these with the song's title and the playlist, so the same song can hold
// different settings in another playlist.
const char kStyle[] = "ZVB_PLAYER_PERSISTENCE_STYLE";
const char kTempo[] = "ZVB_PLAYER_PERSISTENCE_TEMPO";
const char kChoruses[] = "ZVB_PLAYER_PERSISTENCE_CHORUSES";

int defaultTempo(const QString& className) {
    const auto* record = styles::findStyleRecord(className);
    // -1 is no tempo a style could have, so a class name missing from the table fails the
    // comparison.
    return record ? record->defaultTempo : -1;
}

TEST_F(PlayerFixture, CreationPrimesTheGeneratorAndStandsStopped) {
    makePlayer();
    EXPECT_EQ(player->settings().choruses, 3);
    EXPECT_EQ(player->settings().tempo, 100);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isPaused());
    // Creating the player posts no notification; on a failure the names that were posted are
    // printed.
    EXPECT_TRUE(names.isEmpty()) << names.join(", ").toStdString();
}

// Showing a song is no choice of the user's: its per-song settings are written zero
// times (each write would be a change of the library, saved on its own).
TEST_F(PlayerFixture, AppearingResolvesAndShowsTheSettingsAndStoresNothing) {
    // The style goes by four spellings here: Samba in the song, LatinBrazilSamba as the class, and
    // one form each for the setting and the label.
    show(song("Samba"));
    const int tempo = defaultTempo("LatinBrazilSamba");
    EXPECT_EQ(player->settings().style, "Latin-Brazil: Samba");
    EXPECT_EQ(player->settings().tempo, tempo);
    EXPECT_EQ(player->settings().choruses, 3);
    EXPECT_EQ(display.stylesLabel, "Latin - Brazil: Samba");
    EXPECT_EQ(display.tempoLabel, QString::number(tempo));
    EXPECT_EQ(display.chorusesLabel, "3");
    // Has to come before the setTempo() below, which stores all three settings.
    EXPECT_TRUE(persisted.isEmpty());
    player->setTempo(tempo + 4);  // the user's choice is stored, all three settings
    EXPECT_EQ(persisted.value(persistKey(kStyle, "The Test Song", "")), "Latin-Brazil: Samba");
    EXPECT_EQ(persisted.value(persistKey(kTempo, "The Test Song", "")), QString::number(tempo + 4));
    EXPECT_EQ(persisted.value(persistKey(kChoruses, "The Test Song", "")), "3");
}

TEST_F(PlayerFixture, StoredSettingsWinClampedToTheTraysRangeAndStayAsStored) {
    // Filed under the playlist Gig, so the player finds these values only once it has been given
    // that playlist.
    persisted[persistKey(kStyle, "The Test Song", "Gig")] = "Pop-Shuffle";
    persisted[persistKey(kTempo, "The Test Song", "Gig")] = "500";
    // Text that is no number ends as 1 chorus, the low end, just as 500 ends as 360 at the high
    // end.
    persisted[persistKey(kChoruses, "The Test Song", "Gig")] = "none";
    makePlayer();
    player->setSong(song("Medium Swing"));
    player->setPlaylist("Gig");
    player->setKeySignatureDifference(5);
    // Resolves the settings from the song, playlist and key difference set above, so those calls
    // come first.
    player->playerWillAppear();
    EXPECT_EQ(player->settings().style, "Pop-Shuffle");
    EXPECT_EQ(player->settings().tempo, 360);
    EXPECT_EQ(player->settings().choruses, 1);
    EXPECT_EQ(player->settings().keySignatureDiff, 5);
    EXPECT_EQ(display.tempoLabel, "360");  // shown as it plays
    // Clamping happens on reading alone: the stored 500 is not overwritten by the 360 that plays.
    EXPECT_EQ(persisted.value(persistKey(kTempo, "The Test Song", "Gig")), "500");
    EXPECT_EQ(persisted.value(persistKey(kChoruses, "The Test Song", "Gig")), "none");
    EXPECT_FALSE(persisted.contains(persistKey(kTempo, "The Test Song", "")));
}

TEST_F(PlayerFixture, StyleChangeSetsItsDefaultTempo) {
    show(song());
    player->setStyle("Pop-Funk");
    EXPECT_EQ(player->settings().style, "Pop-Funk");
    EXPECT_EQ(player->settings().tempo, defaultTempo("PopFunk"));
    EXPECT_EQ(display.tempoLabel, QString::number(defaultTempo("PopFunk")));
    EXPECT_EQ(persisted.value(persistKey(kStyle, "The Test Song", "")), "Pop-Funk");
}

// style() is the style the shown song plays in, and choosing it again changes nothing:
// the song's own tempo stays (the band would otherwise go on at a tempo no label shows).
TEST_F(PlayerFixture, TheSongsStyleIsTheStyleAndChoosingItAgainKeepsTheTempo) {
    // Stored before show(), so the song appears with its own tempo instead of the style's default,
    // which a needless style change would bring back.
    persisted[persistKey(kTempo, "The Test Song", "")] = "150";
    show(song("Samba"));
    EXPECT_EQ(player->style(), player->settings().style);
    EXPECT_FALSE(player->style().isEmpty());
    player->setStyle(player->style());
    EXPECT_EQ(player->settings().tempo, 150);
    EXPECT_EQ(persisted.value(persistKey(kTempo, "The Test Song", "")), "150");
    player->setStyle("Pop-Funk");
    EXPECT_EQ(player->settings().tempo, defaultTempo("PopFunk")) << "a new style: its tempo";
}

TEST_F(PlayerFixture, PlayGeneratesAfterTheOverlayThenPausesAndResumes) {
    show(song());
    names.clear();
    player->play();
    EXPECT_TRUE(player->isGenerating());
    // The player counts as playing from the press on, while playback() does so only once the sound
    // runs.
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(display.overlayShown);
    EXPECT_EQ(names, QStringList{"AUDIO_DID_START_NOTIFICATION"});
    // Generation waits 100 ms so that the overlay can appear first; 99 and 1 pin that limit.
    clock.advance(99);
    EXPECT_FALSE(names.contains("HIDE_PLAYER_NOTIFICATION"));
    clock.advance(1);
    EXPECT_TRUE(names.contains("HIDE_PLAYER_NOTIFICATION"));
    EXPECT_TRUE(display.calls.contains("showChords"));
    EXPECT_TRUE(player->isPaused());
    // Covers the half-second paused start that follows generation.
    playFor(500);
    EXPECT_TRUE(player->playback().isPlaying());
    EXPECT_FALSE(player->isGenerating());

    names.clear();
    // play() acts on the present state: it pauses a running band and, below, resumes a paused one.
    player->play();
    EXPECT_TRUE(player->isPaused());
    EXPECT_FALSE(player->playback().isPlaying());
    names.clear();
    player->play();
    EXPECT_TRUE(player->playback().isPlaying());
    // Resuming posts the same notification as a fresh start, and nothing besides.
    EXPECT_EQ(names, QStringList{"AUDIO_DID_START_NOTIFICATION"});
    player->togglePlayback();
    EXPECT_TRUE(player->isPaused());
}

TEST_F(PlayerFixture, AppearingWhilePausedLeavesEverythingAlone) {
    show(song());
    player->play();
    // 100 ms of generation and 500 ms paused leave the band 100 ms into its sound, so the next
    // play() pauses it.
    playFor(700);
    player->play();
    ASSERT_TRUE(player->isPaused());
    const QString labels = display.stylesLabel;
    player->setSong(song("Samba"));
    // The new song is set but not resolved while the band is paused, so the settings still
    // describe what is sounding.
    player->playerWillAppear();
    EXPECT_EQ(player->settings().style, "Jazz-Medium Swing");
    EXPECT_EQ(display.stylesLabel, labels);
}

// The player alone sets the play button's look, after every way of starting,
// pausing, resuming and stopping, as the band then is.
TEST_F(PlayerFixture, EveryTransportStepShowsTheBandsState) {
    show(song());
    // Searches backwards because other display calls lie between the button's. The calls are not
    // cleared between steps, so a step that changes nothing, such as "sounding", finds the look
    // set before it.
    const auto last = [&] {
        static const QStringList looks = {"setPlaying", "setPaused", "setStopped"};
        for (qsizetype i = display.calls.size() - 1; i >= 0; --i)
            if (looks.contains(display.calls[i]))
                return display.calls[i];
        return QString();
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* look;
    };
    // The order matters: each step starts from the state the one before left, so pause needs the
    // band sounding and resume needs it paused.
    const Step steps[] = {
        {"start from bar 2", [&] { player->start(player::PlayRequest::fromBar(2)); }, "setPlaying"},
        {"sounding", [&] { playFor(700); }, "setPlaying"},
        {"pause", [&] { player->start(player::PlayRequest::transport()); }, "setPaused"},
        {"resume by the remote toggle", [&] { player->togglePlayback(); }, "setPlaying"},
        {"stop", [&] { player->stop(); }, "setStopped"},
        {"loop", [&] { player->start(player::PlayRequest::loop(1, 2)); }, "setPlaying"},
        {"stop again",
         [&] {
             playFor(700);
             player->stop();
         },
         "setStopped"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(last(), step.look);
    }
}

TEST_F(PlayerFixture, StopDuringGenerationWaitsForTheSoundToStart) {
    show(song());
    player->start(player::PlayRequest::fromBar(2));
    // A stop during generation is remembered, not carried out, so the start runs on and still
    // holds bar 2 until its sound begins.
    player->stop();
    EXPECT_TRUE(player->isGenerating());
    clock.advance(100);  // generated; the sound starts 0.5 s later
    EXPECT_TRUE(player->isPaused());
    EXPECT_EQ(player->settings().startingBar, 2);
    // The sound starts after 500 of these 600 ms, and the waiting stop then takes effect and
    // clears the bar.
    playFor(600);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->playback().sound().exists());
    EXPECT_EQ(player->settings().startingBar, 0);
    EXPECT_TRUE(display.calls.contains("closeChordStrips"));
}

TEST_F(PlayerFixture, AStartTakesItsBarAndThePracticeSettings) {
    settings["PREFS_PLAYER_PRACTICE_KEYS"] = 2;
    settings["PREFS_PLAYER_PRACTICE_SPEED"] = 5;
    // The count-in comes from the store, the two practice values from the settings map; a start
    // reads both.
    store.setValue("COUNT_IN_BARS", 3);
    show(song());
    struct Case {
        player::PlayRequest request;
        int startingBar;
    };
    // The transport start comes last, after bar 12, and so also shows that an earlier bar is not
    // carried over.
    for (const Case& c :
         {Case{player::PlayRequest::fromBar(1), 1}, Case{player::PlayRequest::fromBar(12), 12},
          Case{player::PlayRequest::transport(), 0}}) {
        SCOPED_TRACE(c.startingBar);
        player->start(c.request);
        clock.advance(100);
        EXPECT_EQ(player->settings().startingBar, c.startingBar);
        const engine::GenerationRequest request = player->generationRequest();
        EXPECT_EQ(request.startingBar, c.startingBar);
        EXPECT_EQ(request.practiceKeys, 2);
        EXPECT_EQ(request.practiceTempo, 5);
        EXPECT_EQ(request.countInBars, 3);
        // Brings the sound to its start, as a stop() before that would only be remembered and the
        // bar would not yet be cleared.
        playFor(600);
        player->stop();
        EXPECT_EQ(player->settings().startingBar, 0);
    }
}

TEST_F(PlayerFixture, StopDuringCountInClearsTheCountInDisplayFirst) {
    store.setValue("COUNT_IN_BARS", 2);
    show(song());
    player->play();
    playFor(800);  // past the 0.5 s paused start, inside the count-in
    ASSERT_TRUE(player->playback().isPlaying());
    names.clear();
    infos.clear();
    player->stop();
    // The entries are indexed below, so a shorter list has to end the test here.
    ASSERT_GE(names.size(), 3);
    EXPECT_EQ(names[0], "COUNT_IN_MARK_NOTIFICATION");
    EXPECT_EQ(infos[0].value("COUNT_IN_STRING"), "*");
    EXPECT_EQ(names[1], "NEW_MEASURE_NOTIFICATION");
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(PlayerFixture, GenerationErrorReturnsToStopped) {
    // Without chords there is nothing to generate, which play() finds out after the overlay's 100
    // ms.
    show(song("Medium Swing", ""));
    player->play();
    clock.advance(100);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->playback().chordError());
    clock.advance(100);  // the 0.2 s poll
    EXPECT_FALSE(player->playback().chordError());
    EXPECT_FALSE(display.overlayShown);
    // Completes the second since the press: 100 ms to the failure, 100 ms more to the first poll,
    // then 800 ms.
    clock.advance(800);  // the 1.0 s end poll
    EXPECT_TRUE(display.calls.contains("setStopped"));
}

TEST_F(PlayerFixture, TheEndOfTheSongStopsAndTheControlBarHearsIt) {
    show(song());
    // A fast tempo and a single chorus keep the rendered song short.
    player->setTempo(240);
    player->setChoruses(1);
    player->play();
    clock.advance(100);
    // The sound exists once generation is done, 100 ms after the press, and its length decides how
    // long to play.
    const int lengthMs = int(player->playback().sound().lengthMs());
    ASSERT_GT(lengthMs, 0);
    display.calls.clear();
    // 600 ms cover the paused start, and the extra second leaves time for the end to be noticed.
    playFor(600 + lengthMs + 1000);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(display.calls.contains("setStopped"));
}

TEST_F(PlayerFixture, LoopGetsAComputedCountAndKeepsTheStoredChoruses) {
    // Set before the player is used, since the test expects one exact repeat count.
    deviceModel = "iPad3,1";
    show(song());
    player->setTempo(120);
    player->loopFromBar(1, 2);
    EXPECT_EQ(player->settings().loop.startBar, 1);
    EXPECT_EQ(player->settings().loop.endBar, 2);
    // The loop's count lives in its own field, so the 3 choruses of the song survive the loop, as
    // the end of the test checks.
    EXPECT_EQ(player->settings().loop.times, 250);
    EXPECT_TRUE(player->isGenerating());
    clock.advance(100);
    EXPECT_TRUE(player->isPaused());
    player->setTempo(130);
    player->setStyle("Jazz-Slow Swing");
    // Changing tempo or style in mid-loop stores all three settings, and the choruses must go in
    // as 3, not as 250.
    EXPECT_EQ(persisted.value(persistKey(kChoruses, "The Test Song", "")), "3");
    EXPECT_EQ(persisted.value(persistKey(kStyle, "The Test Song", "")), "Jazz-Slow Swing");
    // The style change came after the 130 and brought its own default tempo, so that is the value
    // stored.
    EXPECT_EQ(persisted.value(persistKey(kTempo, "The Test Song", "")),
              QString::number(defaultTempo("JazzSlowSwing")));
    playFor(600);
    player->stop();
    // A stop drops the loop; otherwise the next start would repeat it.
    EXPECT_EQ(player->settings().loop.times, 0);
    EXPECT_EQ(player->settings().choruses, 3);
}

// Whether the band plays stale settings is the player's comparison of what the sound
// was made from with what a start now would use, not a flag the screens keep.
TEST_F(PlayerFixture, TheSoundIsStaleWhileItsSettingsDifferFromTheNextStarts) {
    show(song());
    player->play();
    clock.advance(100);
    playFor(600);
    ASSERT_TRUE(player->playback().isPlaying());
    EXPECT_FALSE(player->soundIsStale());
    const int tempo = player->tempo();
    // back must undo change exactly, because every case begins with a sound that matches the
    // settings.
    struct Change {
        const char* name;
        std::function<void()> change, back;
    };
    // The setters tell the player themselves. Values written to the settings map or the store do
    // not, so those cases call settingsChanged() to have the display told.
    const std::vector<Change> changes = {
        {"tempo", [&] { player->setTempo(tempo + 20); }, [&] { player->setTempo(tempo); }},
        {"choruses", [&] { player->setChoruses(player->choruses() + 1); },
         [&] { player->setChoruses(player->choruses() - 1); }},
        {"practice tempo",
         [&] {
             settings["PREFS_PLAYER_PRACTICE_SPEED"] = 5;
             player->settingsChanged();
         },
         [&] {
             settings.remove("PREFS_PLAYER_PRACTICE_SPEED");
             player->settingsChanged();
         }},
        {"practice keys",
         [&] {
             settings["PREFS_PLAYER_PRACTICE_KEYS"] = 2;
             player->settingsChanged();
         },
         [&] {
             settings.remove("PREFS_PLAYER_PRACTICE_KEYS");
             player->settingsChanged();
         }},
        {"bass instrument",
         [&] {
             // A separate style object, as a mixer screen would hold; it shares nothing with the
             // player's but the store. ASSERT_TRUE leaves just this lambda on failure, and the
             // staleness check after the change then fails too.
             const auto style = styles::builtinStyles().create("JazzMediumSwing", store);
             ASSERT_TRUE(style && style->bass());
             (void)style->bass()->nextAvailableInstrument();
             player->settingsChanged();
         },
         [&] {
             const auto style = styles::builtinStyles().create("JazzMediumSwing", store);
             style->bass()->resetInstrument();
             player->settingsChanged();
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        // Cleared so that the report read below must come from this change and not from the case
        // before.
        display.stale.clear();
        c.change();
        EXPECT_TRUE(player->soundIsStale());
        ASSERT_FALSE(display.stale.empty());
        EXPECT_TRUE(display.stale.back()) << "the control bar is told";
        c.back();
        EXPECT_FALSE(player->soundIsStale()) << "changed back: the sound matches again";
        EXPECT_FALSE(display.stale.back());
    }
    // The sound matches again after the last case, so play() pauses; a stale sound would have been
    // made anew instead.
    player->play();
    ASSERT_TRUE(player->isPaused());
    player->setTempo(tempo + 10);
    EXPECT_TRUE(player->soundIsStale()) << "paused, the sound is still the old one";
    // With no sound left there is nothing to compare, and the display is told so even though the
    // tempo still differs.
    player->stop();
    EXPECT_FALSE(player->soundIsStale()) << "nothing plays: nothing is stale";
    EXPECT_FALSE(display.stale.back());
}

// A drag makes one tempo change a step; however the player spares itself work there,
// an instrument stored for the playing style (the mixer's way: its own style object,
// then settingsChanged(); or straight into the store) counts at the next question, and
// another style's choices never stand in for the playing style's.
TEST_F(PlayerFixture, TempoStepsSeeTheInstrumentsStoredForThePlayingStyle) {
    show(song());
    player->play();
    clock.advance(100);
    playFor(600);
    ASSERT_TRUE(player->playback().isPlaying());
    const int tempo = player->tempo();
    // Ends on the tempo it began with, so whatever is stale after a drag is stale because of an
    // instrument.
    const auto drag = [&] {
        for (int step = 1; step <= 5; ++step)
            player->setTempo(tempo + step);
        player->setTempo(tempo);
    };
    // Makes a new style object for each use, so a choice can reach the player through the store
    // alone. It returns a value, which rules out ASSERT_TRUE; a missing part is reported by
    // EXPECT_TRUE.
    const auto mixer = [&](const QString& className) {
        auto style = styles::builtinStyles().create(className, store);
        EXPECT_TRUE(style && style->bass() && style->drums());
        return style;
    };
    drag();
    EXPECT_FALSE(player->soundIsStale());

    (void)mixer("JazzMediumSwing")->bass()->nextAvailableInstrument();
    player->settingsChanged();
    EXPECT_TRUE(player->soundIsStale()) << "the bass the mixer stored";
    EXPECT_TRUE(display.stale.back());
    drag();
    EXPECT_TRUE(player->soundIsStale()) << "the drag does not forget the stored bass";
    EXPECT_TRUE(display.stale.back());
    mixer("JazzMediumSwing")->bass()->resetInstrument();
    player->settingsChanged();
    EXPECT_FALSE(player->soundIsStale());
    EXPECT_FALSE(display.stale.back());

    // The class name of the drums is the key their choice is stored under, so the next line goes
    // past both the style object and the player.
    const QString drums = mixer("JazzMediumSwing")->drums()->className();
    store.setValue(drums, 401);
    // No settingsChanged() was called, so this asks the player directly and expects nothing of the
    // display.
    EXPECT_TRUE(player->soundIsStale()) << "a choice stored without a word to the player";
    store.remove(drums);
    EXPECT_FALSE(player->soundIsStale());

    // From here the chosen style differs from the one sounding, which by itself makes the sound
    // stale.
    player->setStyle("Jazz-Slow Swing");
    EXPECT_TRUE(player->soundIsStale());
    (void)mixer("JazzSlowSwing")->bass()->nextAvailableInstrument();
    player->settingsChanged();
    EXPECT_TRUE(player->soundIsStale());
    player->setStyle("Jazz-Medium Swing");
    // setStyle() brings the style's default tempo. The comparison below says something about the
    // bass only if that equals the tempo the sound was made with.
    ASSERT_EQ(player->settings().tempo, tempo);
    EXPECT_FALSE(player->soundIsStale()) << "the slow swing's bass is not the medium swing's";
    EXPECT_FALSE(display.stale.back());
    // Undone before the second half, which plays this style and has to start from its default
    // bass.
    mixer("JazzSlowSwing")->bass()->resetInstrument();

    player->stop();
    player->setStyle("Jazz-Slow Swing");
    player->play();
    clock.advance(100);
    playFor(600);
    ASSERT_TRUE(player->playback().isPlaying());
    const int slowTempo = player->settings().tempo;
    // One step away and back makes the player compare this style before its bass changes, so that
    // anything it keeps from that comparison is put to the test.
    player->setTempo(slowTempo + 1);
    player->setTempo(slowTempo);
    EXPECT_FALSE(player->soundIsStale());
    (void)mixer("JazzSlowSwing")->bass()->nextAvailableInstrument();
    player->settingsChanged();
    EXPECT_TRUE(player->soundIsStale()) << "the bass of the style now playing";
    EXPECT_TRUE(display.stale.back());
    // Takes the stored choice back out of the store.
    mixer("JazzSlowSwing")->bass()->resetInstrument();
}

// A stale sound is made again at the next play: a song from its start, a loop as the
// same loop, counted again for the new tempo; a press after that pauses.
TEST_F(PlayerFixture, PlayMakesAStaleSoundAgainAndALoopStaysALoop) {
    deviceModel = "iPad3,1";
    show(song());
    player->setTempo(120);
    // One player serves both rounds, so each round ends with a stop and the tempo back at 120.
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "song");
        if (loop)
            player->loopFromBar(2, 3);
        else
            player->play();
        clock.advance(100);
        playFor(600);
        ASSERT_TRUE(player->playback().isPlaying());
        const int times = player->settings().loop.times;
        // The sound was made at 120, so this makes it stale without stopping it.
        player->setTempo(180);
        ASSERT_TRUE(player->soundIsStale());
        display.stale.clear();
        player->play();
        EXPECT_TRUE(player->isGenerating()) << "generated anew, not paused";
        // No longer stale at the press itself, before the new sound exists, because the new start
        // has already taken the present settings.
        EXPECT_FALSE(player->soundIsStale());
        ASSERT_FALSE(display.stale.empty());
        EXPECT_FALSE(display.stale.back());
        // A plain play() keeps the loop's bars 2 to 3; for the song both stay 0.
        EXPECT_EQ(player->settings().loop.startBar, loop ? 2 : 0);
        EXPECT_EQ(player->settings().loop.endBar, loop ? 3 : 0);
        if (loop) {
            // A four-beat bar takes 2 s at 120 bpm but 1.33 s at 180, so the repeats are counted
            // again and not copied.
            EXPECT_GT(player->settings().loop.times, times) << "more repeats fit at 180 bpm";
        }
        clock.advance(100);
        EXPECT_EQ(player->generationRequest().tempo, 180);
        playFor(600);
        // The new sound matches its settings, so this press pauses as usual.
        player->play();
        EXPECT_TRUE(player->isPaused());
        player->stop();
        player->setTempo(120);
    }
}

TEST_F(PlayerFixture, ImportStopsAndHideIgnoresAGoneScreen) {
    show(song());
    player->play();
    playFor(700);
    ASSERT_TRUE(player->playback().isPlaying());
    // Takes effect inside post(), since the sound is already running and no start has to be waited
    // for.
    center.post("WILL_IMPORT_URL_NOTIFICATION");
    EXPECT_FALSE(player->isPlaying());

    // The screen may go while the player lives on; a start then has to work without a display.
    player->setDisplay(nullptr);
    player->play();
    clock.advance(100);
    EXPECT_TRUE(player->isPaused());  // hide() did not stop the fresh start
}

TEST_F(PlayerFixture, MidiForSharingIsTheGmMappedFile) {
    // Ensures a count-in, whose clicks are what the two files are compared by.
    store.setValue("COUNT_IN_BARS", 1);
    show(song());
    const auto raw = player->dataFromSong();
    const auto shared = player->midiFileForSharing();
    ASSERT_TRUE(raw.has_value());
    ASSERT_TRUE(shared.has_value());
    // Collects the channels that carry note-on messages. They count from 0, so 6 stands for
    // channel 7 and 9 for channel 10, the drum channel of General MIDI.
    auto channels = [](const QByteArray& bytes) {
        QSet<int> used;
        const auto file = audio::MidiFile::parse(bytes);
        EXPECT_TRUE(file.ok());
        // A failed parse has no events to read, so it is reported above and gives an empty set.
        if (file.ok())
            for (const audio::MidiEvent& e : file->events)
                if (e.kind() == 0x90)
                    used.insert(e.channel());
        return used;
    };
    // The generator clicks on channel 7; a GM player needs the click in the kit.
    EXPECT_TRUE(channels(*raw).contains(6));
    EXPECT_FALSE(channels(*shared).contains(6));
    EXPECT_TRUE(channels(*shared).contains(9));

    show(song("Medium Swing", ""));
    // A chart that cannot be generated gives no file rather than an empty one.
    EXPECT_FALSE(player->midiFileForSharing().has_value());
}

}  // namespace

// A running output stream wakes the process all the time: it rests a while after the
// band stops, and a play while it rests starts it at once, so that the first note comes
// as soon as it did from a running stream.
TEST_F(PlayerFixture, TheOutputRestsAfterAStopAndThePressStartsItAgain) {
    constexpr qint64 rest = audio::AudioKit::kRestAfterMs;
    // Counts in steps of 10 ms until the sound runs. It gives up at 5000, so a band that does not
    // start shows up as a failed check and not as an endless loop.
    const auto msUntilTheBandPlays = [this] {
        int ms = 0;
        for (; ms < 5000 && !player->playback().isPlaying(); ms += 10)
            playFor(10);
        return ms;
    };
    show(song());
    player->play();
    const int fromARunningStream = msUntilTheBandPlays();
    ASSERT_TRUE(player->playback().isPlaying());
    // Longer than the idle time, to show that it does not run while the band plays.
    playFor(int(rest) + 500);
    EXPECT_TRUE(kit.running()) << "the band plays on past the idle time";

    player->stop();
    // Ten milliseconds short of the limit and then the last ten show that the rest comes exactly
    // when the time is up.
    clock.advance(rest - 10);
    EXPECT_TRUE(kit.running()) << "rests only once the idle time is over";
    clock.advance(10);
    EXPECT_FALSE(kit.running());

    player->play();
    // Runs what is due now without moving time, so the stream has to be up before the 100 ms wait
    // for generation are over.
    clock.advance(0);
    EXPECT_TRUE(kit.running()) << "started at the press, while the band is made";
    // Exactly equal: starting a rested output adds no step to the time until the first sound.
    EXPECT_EQ(msUntilTheBandPlays(), fromARunningStream);
    EXPECT_TRUE(kit.running());

    // A play within the idle time calls the rest off.
    player->stop();
    clock.advance(rest / 2);
    player->play();
    msUntilTheBandPlays();
    // A rest left over from the stop would be due after another half of the idle time, so a full
    // one would catch it.
    playFor(int(rest));
    EXPECT_TRUE(kit.running());
    EXPECT_TRUE(player->playback().isPlaying());
}

// The device's stream lost while the band is made, counts in, plays or is paused: the
// band stops as at a Stop (the count-in panel cleared, the bar's highlight gone, the
// button stopped), the loss is said once, and the next Play plays. Lost while stopped,
// nothing is said.
TEST_F(PlayerFixture, AnOutputLostWhileTheBandIsOnStopsItAndSaysSo) {
    store.setValue("COUNT_IN_BARS", 2);
    // Posts the notification a lost stream would cause; the kit's own output is left as it is,
    // which lets the next play() be tested in the same round.
    const auto lose = [this] {
        center.post(audio::kOutputLostNotification, nullptr,
                    {{audio::kOutputErrorKey, QStringLiteral("audio.error.output_lost")}});
    };
    // reach brings the band to the moment of the loss; countsIn tells whether its stop should
    // clear the count-in display.
    const struct Case {
        const char* moment;
        std::function<void()> reach;
        bool countsIn;
    } cases[] = {
        // Stopped once its sound starts, as a Stop then is: inside the count-in.
        {"while the band is made", [] {}, true},
        {"during the count-in", [this] { playFor(800); }, true},
        {"while it plays", [this] { playFor(4000); }, false},
        {"while it is paused",
         [this] {
             playFor(4000);
             player->play();
         },
         false},
    };
    show(song());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        player->play();
        c.reach();
        ASSERT_TRUE(player->isPlaying());
        names.clear();
        infos.clear();
        // Cleared after reach, which itself causes a setPlaying, so one found below would mean
        // that the band went on or started again after the loss.
        display.calls.clear();
        display.playbackFailures.clear();
        lose();
        // Long enough for the first case, where the sound starts after 600 ms and the waiting stop
        // then takes hold.
        playFor(1000);  // a stop while the band is made waits for its sound
        EXPECT_FALSE(player->isPlaying());
        EXPECT_FALSE(player->playback().sound().exists());
        ASSERT_FALSE(display.calls.isEmpty());
        EXPECT_TRUE(display.calls.contains("setStopped"));
        EXPECT_FALSE(display.calls.contains("setPlaying"));
        // Compares the whole list, so a loss said twice fails as well.
        EXPECT_EQ(display.playbackFailures, std::vector<QString>{"audio.error.output_lost"});
        EXPECT_EQ(names.contains("COUNT_IN_MARK_NOTIFICATION"), c.countsIn);
        EXPECT_TRUE(names.contains("NEW_MEASURE_NOTIFICATION")) << "the highlight stays";

        player->play();
        playFor(1000);
        EXPECT_TRUE(player->playback().isPlaying()) << "the next Play did not play";
        player->stop();
        // Lets the stop settle before the next case starts.
        playFor(100);
    }
    display.playbackFailures.clear();
    lose();
    EXPECT_TRUE(display.playbackFailures.empty()) << "a loss at rest is said";
}

// A paused band's output may rest (a key click's rest while it is paused, or a stream
// lost and given up): Play starts the output again as it resumes.
TEST_F(PlayerFixture, ResumingStartsAnOutputThatRestedWhileThePauseLasted) {
    show(song());
    player->play();
    playFor(1000);
    player->play();
    ASSERT_TRUE(player->isPaused());
    // Asks for the rest while the band is paused; the output then goes quiet although the player
    // still holds its sound.
    kit.restWhenIdle();
    clock.advance(audio::AudioKit::kRestAfterMs);
    ASSERT_FALSE(kit.running());
    // The clock is not moved afterwards, so both the band and the output have to be running by the
    // time this call returns.
    player->play();
    EXPECT_TRUE(player->playback().isPlaying());
    EXPECT_TRUE(kit.running()) << "the band resumed into an output that rests";
}
