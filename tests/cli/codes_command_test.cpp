#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>

#include "cli/cli.h"

namespace {

struct CliRun {
    int status;
    QString out;
    QString err;
};

// The library is one per process, so every case runs in one home.
TEST(CodesCommand, CodesAndPrintedBarNumbersOfALibrarySong) {
    QTemporaryDir home;
    const auto run = [&](QStringList args) {
        args.prepend(home.path());
        args.prepend("--home");
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        const int status = cli::runCommandLine(args, outStream, errStream);
        outStream.flush();
        errStream.flush();
        return CliRun{status, out, err};
    };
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

}  // namespace
