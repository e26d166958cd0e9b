#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>

#include <optional>

#include "chart/chord_code_store.h"
#include "cli/cli.h"
#include "cli/library_access.h"
#include "command_runner.h"
#include "library/song_book.h"
#include "styles/code_pass.h"

namespace {

using CliRun = cli::testing::CommandRun;

// The library is one per process, so every case runs in one home.
QTemporaryDir& home() {
    static QTemporaryDir dir;
    return dir;
}

CliRun run(QStringList args) {
    args.prepend(home().path());
    args.prepend("--home");
    return cli::testing::runCommand(args);
}

QJsonArray codesOf(const QString& title, const char* mode) {
    const CliRun result = run({"codes", title, "--mode", mode});
    EXPECT_EQ(result.status, cli::kExitOk) << result.err.toStdString();
    return QJsonDocument::fromJson(result.out.toUtf8()).object().value("codes").toArray();
}

TEST(CodesCommand, CodesAndPrintedBarNumbersOfALibrarySong) {
    ASSERT_EQ(run({"add", "--title", "Vamp", "--composer", "Me", "--style", "Swing", "--key", "C",
                   "--chart", "{T44C |C |F |F }"})
                  .status,
              cli::kExitOk);

    const CliRun guitar = run({"codes", "Vamp", "--mode", "2"});
    ASSERT_EQ(guitar.status, cli::kExitOk) << guitar.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(guitar.out.toUtf8()).object();
    // One code per drawn chord in chart order (the second chorus follows).
    const QJsonArray codes = json.value("codes").toArray();
    ASSERT_GE(codes.size(), 4);
    EXPECT_EQ(QJsonArray({codes[0], codes[1], codes[2], codes[3]}),
              (QJsonArray{"0=x32010", "0=x32010", "0=133211", "0=133211"}));
    // Two choruses of the unfolded eight bars: the repeat stands at the first four.
    const QJsonArray printed = json.value("printedBarNumbers").toArray();
    ASSERT_EQ(printed.size(), 17);
    EXPECT_EQ(printed[4].toInt(), 0);
    EXPECT_EQ(printed[7].toInt(), 3);
    EXPECT_EQ(printed[8].toInt(), 8);

    // The drawn chart takes its codes from the same pass.
    model::Song vamp;
    vamp.title = "Vamp";
    vamp.keySignature = "C";
    vamp.chordProgression = "{T44C |C |F |F }";
    QJsonArray drawn;
    for (const QString& code : styles::chartChordCodes(chart::ChordCodeKey::of(vamp, 2, false, 0)))
        drawn.append(code);
    EXPECT_EQ(drawn, codes);

    const CliRun piano = run({"codes", "Vamp", "--mode", "3"});
    ASSERT_EQ(piano.status, cli::kExitOk);
    const QJsonArray pianoCodes =
        QJsonDocument::fromJson(piano.out.toUtf8()).object().value("codes").toArray();
    ASSERT_GE(pianoCodes.size(), 4);
    EXPECT_TRUE(pianoCodes[0].toString().contains('-'));  // key positions, not frets

    EXPECT_EQ(run({"codes", "Vamp", "--mode", "5"}).status, cli::kExitUsage);
    EXPECT_EQ(run({"codes", "Vamp"}).status, cli::kExitUsage);
    const CliRun missing = run({"codes", "No Such Song", "--mode", "7"});
    EXPECT_EQ(missing.status, cli::kExitFailed);
    EXPECT_TRUE(missing.err.startsWith("CLI_SONG_NOT_FOUND"));
}

// The codes are the chart's chords' own whether the band can play the chart or not, in
// every mode. Regression: a chart the band refused gave the one code "=xxxxxx".
TEST(CodesCommand, ChartsTheBandRefusesGetTheirChordsCodes) {
    for (const char* chart : {"[T38C7  |F7  |G7  |C7  Z", "[T58C7    |F7    |G7    |C7    Z",
                              "[T44C7   |F7   G7 |C7   |F7   ]"}) {
        SCOPED_TRACE(chart);
        const QString title = QString("Refused %1").arg(QString::fromLatin1(chart).left(4));
        ASSERT_EQ(run({"add", "--title", title, "--composer", "Me", "--style", "Medium Swing",
                       "--key", "C", "--chart", chart})
                      .status,
                  cli::kExitOk);
        const QJsonArray guitar = codesOf(title, "2");
        ASSERT_GE(guitar.size(), 4);
        EXPECT_EQ(QJsonArray({guitar[0], guitar[1], guitar[2], guitar[3]}),
                  (QJsonArray{"0=x32310", "0=131211", "0=320001", "0=x32310"}));
        EXPECT_FALSE(guitar.contains(QJsonValue("=xxxxxx")));
        const QJsonArray piano = codesOf(title, "3");
        ASSERT_GE(piano.size(), 4);
        EXPECT_FALSE(piano.contains(QJsonValue("")));
        const QJsonArray ukulele = codesOf(title, "7");
        ASSERT_GE(ukulele.size(), 4);
        EXPECT_FALSE(ukulele.contains(QJsonValue("=xxxx")));
    }
}

// A diagram the user chose for a song's chord is what its chart shows; a stored number
// past the chord's list falls back to the lowest position (guitar, ukulele) or the
// middle voicing (piano).
TEST(CodesCommand, StoredDiagramChoicesOverrideTheDefaults) {
    ASSERT_EQ(run({"add", "--title", "Chosen", "--composer", "Me", "--style", "Swing", "--key", "C",
                   "--chart", "[T44C |F |C/E |G ]"})
                  .status,
              cli::kExitOk);
    library::SongBook& book = cli::openLibrary();
    const QString guitar = "ZVB_CHORD_DIAGRAMS_PERSISTENCE_GUITAR";
    const QString ukulele = "ZVB_CHORD_DIAGRAMS_PERSISTENCE_UKULELE";
    const QString piano = "ZVB_CHORD_DIAGRAMS_PERSISTENCE_PIANO_ONE_HAND";

    // Defaults first: the open positions, and the middle of C's three voicings.
    QJsonArray codes = codesOf("Chosen", "2");
    ASSERT_GE(codes.size(), 4);
    EXPECT_EQ(codes[0].toString(), "0=x32010");
    EXPECT_EQ(codes[1].toString(), "0=133211");
    EXPECT_EQ(codesOf("Chosen", "3")[0].toString(), "22-28-32");

    book.setChordDiagram(guitar, 1, "C", "Chosen");
    book.setChordDiagram(guitar, 6, "F", "Chosen");   // F has six fingerings: 0..5
    book.setChordDiagram(guitar, -7, "G", "Chosen");  // -1 removes; other negatives stay
    book.setChordDiagram(ukulele, 2, "C", "Chosen");
    book.setChordDiagram(piano, 0, "C", "Chosen");
    codes = codesOf("Chosen", "2");
    ASSERT_GE(codes.size(), 4);
    EXPECT_EQ(codes[0].toString(), "3=x13331");
    EXPECT_EQ(codes[1].toString(), "0=133211");
    EXPECT_EQ(codes[2].toString(), "0=032010");  // "C/E": its own fingerings and choice
    EXPECT_EQ(codes[3].toString(), "0=320003");
    // The ukulele stores a chord without its bass, so "C/E" shows C's choice too.
    const QJsonArray uke = codesOf("Chosen", "7");
    ASSERT_GE(uke.size(), 3);
    EXPECT_EQ(uke[0].toString(), "5=1343");
    EXPECT_EQ(uke[2].toString(), "5=1343");
    EXPECT_EQ(codesOf("Chosen", "3")[0].toString(), "18-22-28");

    book.setChordDiagram(piano, 3, "C", "Chosen");
    EXPECT_EQ(codesOf("Chosen", "3")[0].toString(), "22-28-32");
}

// The drawn chart's code pass asks the song's choices when it is given them.
TEST(CodesCommand, ChartCodePassTakesTheGivenChoices) {
    const chart::ChordCodeKey key{"Asked", "[T44C |F |", "C", 0, 2, false};
    EXPECT_EQ(styles::chartChordCodes(key).value(0), "0=x32010");
    int asked = 0;
    const auto choice = [&asked](const QString& type, const QString& chord,
                                 const QString& title) -> std::optional<qint64> {
        ++asked;
        if (type == "ZVB_CHORD_DIAGRAMS_PERSISTENCE_GUITAR" && chord == "C" && title == "Asked") {
            return 1;
        }
        return std::nullopt;
    };
    EXPECT_EQ(styles::chartChordCodes(key, choice).value(0), "3=x13331");
    EXPECT_GT(asked, 0);
}

// `zorvi render` of a library song draws the diagrams chosen for it; removing the
// choice brings the default drawing back.
TEST(CodesCommand, RenderedChartShowsTheStoredChoices) {
    ASSERT_EQ(run({"add", "--title", "Drawn", "--composer", "Me", "--style", "Swing", "--key", "C",
                   "--chart", "[T44C |F |C |G ]"})
                  .status,
              cli::kExitOk);
    const QString path = home().filePath("drawn.svg");
    const auto render = [&]() -> QByteArray {
        if (run({"render", "Drawn", "--mode", "2", "-o", path}).status != cli::kExitOk) {
            return {};
        }
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray defaults = render();
    ASSERT_FALSE(defaults.isEmpty());
    library::SongBook& book = cli::openLibrary();
    const QString guitar = "ZVB_CHORD_DIAGRAMS_PERSISTENCE_GUITAR";
    book.setChordDiagram(guitar, 1, "C", "Drawn");
    EXPECT_NE(render(), defaults);
    book.setChordDiagram(guitar, -1, "C", "Drawn");
    EXPECT_EQ(render(), defaults);
}

}  // namespace
