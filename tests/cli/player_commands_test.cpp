/*
 * Runs the export, play and generate commands through one helper and checks exit status, error
 * text and the bytes of the files they write. Tests that share one song get its title from a lazy
 * helper that adds it to the library on first use; the others add songs under titles of their own
 * or pass a chart directly. Exported MIDI is checked through the application's own parser, or by
 * walking the track chunks by hand where the track number of an event matters. WAV output is
 * measured against a MIDI export made with the same options. Files go to a temporary directory per
 * test.
 */
#include "audio/midi_file.h"
#include "audio/mix_engine.h"
#include "cli/cli.h"
#include "command_runner.h"
#include "engine/midi_event_reader.h"
#include "foundation/log.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <sndfile.h>

#include <gtest/gtest.h>

#include "support/no_sound_device.h"

#include <cmath>
#include <tuple>
#include <vector>

namespace {

using Outcome = cli::testing::CommandRun;
// A plain function pointer, so a braced list of strings at each call converts to the argument
// list.
constexpr auto run = cli::testing::runCommand;

// A 4-bar song, added once to the test's library.
const QString& songTitle() {
    // The function-local static runs the add command exactly once per process, on whichever call
    // comes first, so the tests may run alone or in any order without adding the song twice.
    static const QString title = [] {
        const QString t = QStringLiteral("Export Test Tune");
        run({"add", "--title", t, "--composer", "Test", "--style", "Medium Swing", "--key", "C",
             "--chart", "*A[T44C^7 |A-7 |D-7 |G7 Z"});
        return t;
    }();
    return title;
}

// A file that cannot be opened reads as empty bytes, so a missing output shows up in the caller's
// next check on the content.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ExportCommand, MidiIsTheGmMappedFileOfThePlayersSettings) {
    QTemporaryDir dir;
    const QString path = dir.filePath("song.mid");
    const Outcome r = run({"export", "--format", "midi", songTitle(), "--choruses", "3", "--tempo",
                           "200", "-o", path});
    ASSERT_EQ(r.status, cli::kExitOk) << r.err.toStdString();
    const auto file = audio::MidiFile::parse(readAll(path));
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file->trackCount, 5);
    ASSERT_FALSE(file->tempos.empty());
    // Tempo is stored as microseconds per quarter note: 60000000 / 200 = 300000 for the requested
    // 200 BPM.
    EXPECT_EQ(file->tempos.front().microsPerQuarter, 60000000 / 200);
    for (const audio::MidiEvent& e : file->events)
        ASSERT_NE(e.channel(), 6) << "the click belongs on channel 10 in a GM file";
}

// The expected duration is not written down here: the MIDI export of the same options supplies it,
// so the test holds whatever length the arrangement has.
TEST(ExportCommand, WavHasTheLengthOfTheMidiFileAndSounds) {
    QTemporaryDir dir;
    const QString mid = dir.filePath("song.mid"), wav = dir.filePath("song.wav");
    // Same settings, so the same length (the notes differ from run to run).
    const QStringList options = {songTitle(), "--choruses", "3", "--tempo",
                                 "240",       "--count-in", "1"};
    ASSERT_EQ(
        run(QStringList{"export", "--format", "midi"} + options + QStringList{"-o", mid}).status,
        cli::kExitOk);
    const Outcome r = run(QStringList{"export", "--format", "wav"} << options << "-o" << wav);
    ASSERT_EQ(r.status, cli::kExitOk) << r.err.toStdString();
    const auto midi = audio::MidiFile::parse(readAll(mid));
    ASSERT_TRUE(midi.ok());
    // Converts the last tick to seconds with the file's own tempos, which gives the time at which
    // the written music ends.
    const double seconds = midi->secondsAtTick(midi->lengthTicks);

    // libsndfile wants the format field zero when it opens a file for reading; it fills the
    // structure in from the WAV header.
    SF_INFO info{};
    SNDFILE* f = sf_open(QFile::encodeName(wav).constData(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(info.samplerate, 44100);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    // The MIDI file's length and the tail the last notes ring out in.
    EXPECT_GE(double(info.frames), seconds * 44100 - 300);
    // The 300 frames of slack are about 7 ms at 44100 Hz. For a 13 s MIDI file the lower bound is
    // 573300 - 300 = 573000 frames, and the upper bound adds the longest tail the engine allows.
    EXPECT_LE(double(info.frames), (seconds + audio::MixEngine::kMaxTailSeconds) * 44100 + 300);
    // A frame holds one sample per channel, so a stereo file needs two shorts for each frame that
    // sf_readf_short counts.
    std::vector<short> samples(size_t(info.frames) * 2);
    sf_readf_short(f, samples.data(), info.frames);
    sf_close(f);
    int peak = 0;
    // Widening to int before abs matters for -32768, whose magnitude does not fit in a short.
    for (short s : samples)
        peak = std::max(peak, std::abs(int(s)));
    // A file of the right length could still be silent; a peak above 1000 out of 32767 shows that
    // notes were rendered.
    EXPECT_GT(peak, 1000);
}

TEST(ExportCommand, M4aIsAnMp4File) {
    QTemporaryDir dir;
    const QString path = dir.filePath("song.m4a");
    const Outcome r = run({"export", "--format", "m4a", songTitle(), "--choruses", "1", "--tempo",
                           "240", "-o", path});
    ASSERT_EQ(r.status, cli::kExitOk) << r.err.toStdString();
    // An MP4 file opens with a box whose first four bytes are its size and the next four its type,
    // so the check skips the size.
    EXPECT_EQ(readAll(path).mid(4, 4), "ftyp");
}

TEST(PlayerCommands, RefuseBadCallsAndUnknownSongs) {
    struct Case {
        QStringList args;
        int status;
        const char* err;
    };
    // Malformed calls expect the usage status, while well-formed calls that name a missing song
    // expect the failure status and an error key. The table covers a missing or unknown format, a
    // missing output, an unknown style, a tempo out of range, a loop given to export and a loop
    // whose end precedes its start. Building it calls songTitle(), so the shared song exists
    // before any row runs.
    const Case cases[] = {
        {{"export", songTitle(), "-o", "x.wav"}, cli::kExitUsage, "usage: zorvi export"},
        {{"export", "--format", "ogg", songTitle(), "-o", "x.ogg"}, cli::kExitUsage, "usage"},
        {{"export", "--format", "wav", songTitle()}, cli::kExitUsage, "usage"},
        {{"export", "--format", "wav", songTitle(), "--style", "Polka", "-o", "x.wav"},
         cli::kExitUsage,
         "usage"},
        {{"export", "--format", "wav", songTitle(), "--tempo", "12", "-o", "x.wav"},
         cli::kExitUsage,
         "usage"},
        {{"export", "--format", "wav", songTitle(), "--loop", "1", "2", "-o", "x.wav"},
         cli::kExitUsage,
         "usage"},
        {{"play"}, cli::kExitUsage, "usage: zorvi play"},
        {{"play", songTitle(), "--loop", "3", "2"}, cli::kExitUsage, "usage"},
        {{"play", "No Such Song"}, cli::kExitFailed, "CLI_SONG_NOT_FOUND"},
        {{"export", "--format", "midi", "No Such Song", "-o", "x.mid"},
         cli::kExitFailed,
         "CLI_SONG_NOT_FOUND"},
    };
    for (const Case& c : cases) {
        // Names the failing row by its arguments, since all rows share the same two checks.
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
    }
}

// Without a sound device the command fails with one message, not the audio
// layer's log line as well.
TEST(PlayerCommands, MissingDeviceIsSaidOnce) {
    // Fetched before the device is taken away and the log captured, because the first call may
    // itself run the add command, which should stay outside both.
    const QString title = songTitle();
    const test_support::NoSoundDevice noDevice;
    const foundation::LogCapture log;
    const Outcome r = run({"play", title});
    EXPECT_EQ(r.status, cli::kExitFailed);
    // Counts occurrences instead of only looking for the text, so a message printed twice fails
    // too.
    EXPECT_EQ(r.err.count(QStringLiteral("no audio output device")), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("audio.error.no_output_device")))
        << r.err.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("no audio output device")));
}

}  // namespace

namespace {

// The exported file names the key it plays in and carries one 3/4 meter, on the
// conductor track, with no closing 4/4.
TEST(ExportCommand, MidiNamesThePlayedKeyAndTheSongsMeters) {
    // The song is written in F and exported two semitones up, so the key signature must be that of
    // G, with one sharp, and not the written key.
    QTemporaryDir dir;
    const QString path = dir.filePath("waltz.mid");
    ASSERT_EQ(run({"add", "--title", "Export Waltz", "--composer", "Test", "--style", "Jazz Waltz",
                   "--key", "F", "--chart", "*A[T34F^7  |G-7  |C7  |F^7  Z"})
                  .status,
              cli::kExitOk);
    const Outcome r = run({"export", "--format", "midi", "Export Waltz", "--key-diff", "2",
                           "--choruses", "1", "-o", path});
    ASSERT_EQ(r.status, cli::kExitOk) << r.err.toStdString();
    const QByteArray file = readAll(path);
    std::vector<std::pair<int, QByteArray>> meters, keys;
    // Skips the MIDI header chunk: a 4-byte tag, a 4-byte length and 6 bytes of data. The first
    // track chunk starts right after it.
    qsizetype at = 14;
    for (int track = 0; at + 8 <= file.size(); ++track) {
        // The chunk length is big-endian. Going through quint8 keeps bytes above 0x7F from turning
        // negative; 00 00 01 2C, for example, gives 300.
        const qsizetype length = qsizetype(quint8(file[at + 4])) << 24 |
                                 qsizetype(quint8(file[at + 5])) << 16 |
                                 qsizetype(quint8(file[at + 6])) << 8 | quint8(file[at + 7]);
        // The reader gets only the track's body, without its tag and length.
        const auto events = engine::readMidiEvents(file.mid(at + 8, length));
        ASSERT_TRUE(events.ok());
        for (const auto& e : events->events) {
            if (e.status == 0xFF && e.metaType == 0x58)
                meters.emplace_back(track, e.data);
            if (e.status == 0xFF && e.metaType == 0x59)
                keys.emplace_back(track, e.data);
        }
        at += 8 + length;
    }
    // Comparing the whole list also rejects an extra meter, a repeated one or one on a track other
    // than 0. The first two bytes give 3 over 2 to the power 2, which is 3/4.
    EXPECT_EQ(meters,
              (std::vector<std::pair<int, QByteArray>>{{0, QByteArray::fromHex("03021808")}}));
    EXPECT_EQ(keys, (std::vector<std::pair<int, QByteArray>>{{0, QByteArray::fromHex("0100")}}));
}

}  // namespace

namespace {

// `zorvi generate TITLE` once played every song as Medium Swing at 100 BPM: a library
// song plays in its own style, at that style's tempo, as the MIDI export plays it.
TEST(GenerateCommand, ALibrarySongPlaysInItsOwnStyleAndTempo) {
    QTemporaryDir dir;
    // Turns the first tempo back into whole BPM, so 500000 microseconds gives 120. An unreadable
    // file or one without a tempo gives 0.
    const auto firstTempo = [](const QString& path) {
        const auto file = audio::MidiFile::parse(readAll(path));
        return file.ok() && !file->tempos.empty()
                   ? 60000000 / int(file->tempos.front().microsPerQuarter)
                   : 0;
    };
    // Songs of its own in styles of different tempos: the other tests of the process
    // change the library it shares with them.
    const std::vector<std::pair<QString, QString>> songs = {
        {"Generate Bossa", "Jazz-Bossa Nova"},
        {"Generate Tango", "Latin-Argentina: Tango"},
        {"Generate Rock", "Pop-Rock"},
        {"Generate Ballad", "Jazz-Ballad Swing"},
        {"Generate Swing", "Medium Swing"}};
    QList<int> tempos;
    for (const auto& [title, style] : songs) {
        SCOPED_TRACE(title.toStdString());
        // All five songs share one chart and key, so only the style can make their tempos differ.
        run({"add", "--title", title, "--composer", "Test", "--style", style, "--key", "C",
             "--chart", "*A[T44C^7 |A-7 |D-7 |G7 Z"});
        const QString generated = dir.filePath("generated.mid");
        const QString exported = dir.filePath("exported.mid");
        const Outcome g = run({"generate", title, "--seed", "1", "-o", generated});
        ASSERT_EQ(g.status, cli::kExitOk) << g.err.toStdString();
        const Outcome e = run({"export", "--format", "midi", title, "--seed", "1", "-o", exported});
        ASSERT_EQ(e.status, cli::kExitOk) << e.err.toStdString();
        // Two unreadable files would agree here with 0 each; the count of distinct tempos after
        // the loop catches that.
        EXPECT_EQ(firstTempo(generated), firstTempo(exported));
        tempos.append(firstTempo(generated));
    }
    // std::unique drops only neighbouring duplicates, so equal tempos must first stand together.
    std::sort(tempos.begin(), tempos.end());
    // At least three different tempos must remain: 100, 100, 140, 140, 200 would leave three and
    // pass.
    EXPECT_GT(std::unique(tempos.begin(), tempos.end()) - tempos.begin(), 2) << "one tempo for all";
}

// `zorvi generate` writes its meters as the MIDI export does: on the conductor's bar
// lines (the count-in's bar of 3/4, two bars of 3/4, then 4/4 at tick 4320), none in
// the piano track at the comping's early start, no closing 4/4.
TEST(GenerateCommand, MetersStandOnTheConductorsBarLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath("meters.mid");
    const Outcome r = run({"generate", "--chart", "[T34C  |F  |T44G7   |C   Z", "--style",
                           "Jazz-Medium Swing", "--count-in", "1", "--seed", "7", "-o", path});
    ASSERT_EQ(r.status, cli::kExitOk) << r.err.toStdString();
    const QByteArray file = readAll(path);
    // Keeps the tick beside the track and data, because this test is about where each meter
    // stands.
    std::vector<std::tuple<int, quint32, QByteArray>> meters;
    qsizetype at = 14;
    for (int track = 0; at + 8 <= file.size(); ++track) {
        // Same walk over the track chunks as in the waltz test: tag, big-endian length, body.
        const qsizetype length = qsizetype(quint8(file[at + 4])) << 24 |
                                 qsizetype(quint8(file[at + 5])) << 16 |
                                 qsizetype(quint8(file[at + 6])) << 8 | quint8(file[at + 7]);
        const auto events = engine::readMidiEvents(file.mid(at + 8, length));
        ASSERT_TRUE(events.ok());
        for (const auto& e : events->events)
            if (e.status == 0xFF && e.metaType == 0x58)
                meters.emplace_back(track, e.tick, e.data);
        at += 8 + length;
    }
    // Three bars of 3/4, the count-in included, are 9 quarters; at 480 ticks each that puts the
    // 4/4 at tick 4320.
    const std::vector<std::tuple<int, quint32, QByteArray>> expected = {
        {0, 0u, QByteArray::fromHex("03021808")}, {0, 4320u, QByteArray::fromHex("04021808")}};
    EXPECT_EQ(meters, expected);
}

}  // namespace
