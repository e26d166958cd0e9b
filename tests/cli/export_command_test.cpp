/*
 * Walks the `export` command through its formats and feeds two of the results back through
 * `import`, then checks that generating commands warn about a chord they do not know. The first
 * test is one long sequence: the songs and the playlist added at its start are what the later
 * exports, imports and playlist counts rely on. The second runs four command lines that must give
 * the same warning and still write their output.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>

#include "cli/cli.h"
#include "command_runner.h"

namespace {

using CliRun = cli::testing::CommandRun;

// A file that cannot be opened gives an empty array, so callers see a missing file as a failed
// content or size check.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The library is one per process, so the whole walk runs in one home.
TEST(ExportCommand, EveryFormatWritesAndImportsBack) {
    QTemporaryDir home;
    QTemporaryDir files;
    const auto run = [&](QStringList args) {
        args.prepend(home.path());
        args.prepend("--home");
        return cli::testing::runCommand(args);
    };
    // The title's full stop and space matter later: the link must encode the space, and the forum
    // text must replace the stop. The second song's minor key, D-, is what the MusicXML check
    // looks for.
    ASSERT_EQ(run({"add", "--title", "Tune. One", "--composer", "Me", "--style", "Bossa Nova",
                   "--key", "F", "--chart", "[T44F^7   |C7   Z"})
                  .status,
              cli::kExitOk);
    ASSERT_EQ(run({"add", "--title", "Tune Two", "--composer", "Me", "--style", "Ballad", "--key",
                   "D-", "--chart", "[T34D-7  |A7  Z"})
                  .status,
              cli::kExitOk);
    ASSERT_EQ(run({"playlist", "create", "Gig"}).status, cli::kExitOk);
    ASSERT_EQ(run({"playlist", "add", "Gig", "Tune. One"}).status, cli::kExitOk);
    ASSERT_EQ(run({"playlist", "add", "Gig", "Tune Two"}).status, cli::kExitOk);

    const CliRun link = run({"export", "--format", "link", "Tune. One"});
    EXPECT_EQ(link.status, cli::kExitOk);
    // The title and composer are percent-encoded: the space becomes %20 and the "=" after the
    // title %3D.
    EXPECT_TRUE(link.out.startsWith("zorvib://Tune.%20One%3DMe"));
    // A playlist link closes with the playlist's name, and a backup link with the word BACKUP,
    // where a single song has neither.
    EXPECT_TRUE(run({"export", "--format", "link", "--playlist", "Gig"}).out.endsWith("Gig\n"));
    EXPECT_TRUE(run({"export", "--format", "link", "--backup"}).out.endsWith("BACKUP\n"));
    // The forum text writes the title's "." as "-", so "Tune. One" appears as "Tune- One".
    EXPECT_TRUE(
        run({"export", "--format", "forum", "Tune. One"}).out.contains("]Tune- One[/url] - Me"));
    EXPECT_TRUE(run({"export", "--format", "forum", "--playlist", "Gig"})
                    .out.contains("Individual songs:\n"));

    const QString page = files.filePath("gig.html");
    EXPECT_EQ(run({"export", "--format", "html", "--playlist", "Gig", "-o", page}).status,
              cli::kExitOk);
    // The number in brackets is the playlist's song count, two after the additions above.
    EXPECT_TRUE(bytesOf(page).contains("Gig</a>  (2)<br />"));
    const QString backup = files.filePath("backup.html");
    EXPECT_EQ(run({"export", "--format", "html", "--backup", "-o", backup}).status, cli::kExitOk);

    // The file name differs from the playlist name on purpose of the check below: importing this
    // file gives a playlist called "Band Set", not "Gig".
    const QString zvb = files.filePath("Band Set.zvb");
    EXPECT_EQ(run({"export", "--format", "zvb", "--playlist", "Gig", "-o", zvb}).status,
              cli::kExitOk);
    const QString score = files.filePath("tune.musicxml");
    EXPECT_EQ(
        run({"export", "--format", "musicxml", "Tune Two", "--key-diff", "2", "-o", score}).status,
        cli::kExitOk);
    // Moving the key by two steps must leave the song minor.
    EXPECT_TRUE(bytesOf(score).contains("<mode>minor</mode>"));

    // Imported back: the songs are recognised, each import makes its playlist.
    const CliRun fromFile = run({"import", zvb});
    EXPECT_EQ(fromFile.status, cli::kExitOk);
    EXPECT_EQ(fromFile.out, "2\n");
    EXPECT_TRUE(QFile::exists(zvb));  // the user's own file is never deleted
    EXPECT_EQ(run({"import", page}).out, "2\n");
    EXPECT_TRUE(run({"playlists"}).out.contains("Band Set\t2\n"));
    // "Gig" still exists when the page is imported, so the page's playlist is added beside it as
    // "Gig 1".
    EXPECT_TRUE(run({"playlists"}).out.contains("Gig 1\t2\n"));

    // These four calls are wrong in themselves: no song, an unknown format, two sources at once,
    // and a key difference one past the top of 0 to 11. The calls after them are well formed but
    // find nothing to work on, which gives the failure status instead.
    EXPECT_EQ(run({"export", "--format", "musicxml"}).status, cli::kExitUsage);
    EXPECT_EQ(run({"export", "--format", "pdf", "Tune Two"}).status, cli::kExitUsage);
    EXPECT_EQ(run({"export", "--format", "link", "--backup", "--playlist", "Gig"}).status,
              cli::kExitUsage);
    EXPECT_EQ(run({"export", "--format", "musicxml", "Tune Two", "--key-diff", "12"}).status,
              cli::kExitUsage);
    EXPECT_EQ(run({"export", "--format", "link", "No Such"}).status, cli::kExitFailed);
    EXPECT_EQ(run({"export", "--format", "html", "--playlist", "No Such"}).status,
              cli::kExitFailed);
    const QString empty = files.filePath("empty.html");
    // The temporary QFile creates the file and closes it at the end of the statement, leaving zero
    // bytes for the import to refuse.
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_EQ(run({"import", empty}).status, cli::kExitFailed);
}

}  // namespace

namespace {

// A chord the generator does not know is played as no chord, and the window says so in
// an alert: every command that generates says it on stderr, once, and writes its file.
TEST(ExportCommand, AChordTheGeneratorDoesNotKnowIsAWarning) {
    QTemporaryDir home;
    QTemporaryDir files;
    // The text between the asterisks is the chord's quality, so the warning names it "Cfoo"; the
    // F7 in the next bar is known and must add no warning.
    const QString chart = "[T44C*foo*   |F7   Z";
    const auto run = [&](QStringList args) {
        args.prepend(home.path());
        args.prepend("--home");
        return cli::testing::runCommand(args);
    };
    // The cases that name a title need this song in the library; the one given --chart brings the
    // same chords itself.
    ASSERT_EQ(run({"add", "--title", "Unknown Chord", "--composer", "Me", "--style", "Pop-Rock",
                   "--key", "C", "--chart", chart})
                  .status,
              cli::kExitOk);
    const QString warning =
        "PLAYER_QUALITY_ERROR: The chord Cfoo in bar 1 is not recognised; it is played as no "
        "chord (N.C.): the piano plays its no-chord rhythm and the bass plays the root.\n";
    const QStringList seeded{"--seed", "3", "--choruses", "1"};
    const struct {
        const char* name;
        QStringList args;
        QString output;
    } cases[] = {
        {"generate of a chart", QStringList{"generate", "--chart", chart} + seeded, "chart.mid"},
        {"generate of a song", QStringList{"generate", "Unknown Chord"} + seeded, "song.mid"},
        {"MIDI export", QStringList{"export", "--format", "midi", "Unknown Chord"} + seeded,
         "export.mid"},
        {"WAV export", QStringList{"export", "--format", "wav", "Unknown Chord"} + seeded,
         "export.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString output = files.filePath(c.output);
        const CliRun r = run(c.args + QStringList{"-o", output});
        EXPECT_EQ(r.status, cli::kExitOk) << r.err.toStdString();
        // Comparing the whole of stderr catches a repeated warning as well as a missing or
        // reworded one.
        EXPECT_EQ(r.err, warning);
        // An absent file also reads as zero bytes, so this covers both a missing and an empty
        // output.
        EXPECT_GT(bytesOf(output).size(), 0);
    }
}

}  // namespace
