// `zorvi` hands its drawing and sound commands to zorvi-media; these run the built
// programs as a user would and hold the two to the same listing, statuses and output.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A status of -1 means there was no normal exit: the program crashed, never started or ran out of
// time. Output stays as raw bytes so that two runs can be compared exactly.
struct ProcessRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Blocks until the program ends, for at most 60 seconds. A program that cannot be started also
// lands in the failure branch. That failure does not stop the calling test, which goes on with an
// empty result and status -1.
ProcessRun runProgram(const QString& program, const QStringList& args,
                      const QString& folder = QDir::tempPath()) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, args);
    if (!process.waitForFinished(60000)) {
        ADD_FAILURE() << "did not finish: " << program.toStdString();
        return {};
    }
    // An exit code means something only after a normal exit, so a crash is turned into -1, a
    // status that no test here expects.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

const QString kZorvi = QStringLiteral(ZORVI_EXECUTABLE);
const QString kMedia = QStringLiteral(ZORVI_MEDIA_EXECUTABLE);

// Runs each case twice, first through zorvi and then through zorvi-media directly, and compares
// the results. Only the zorvi status is checked against the table; the second run is checked
// against the first, so a difference between the programs shows up as such.
TEST(MediaProgram, HandsOverWithTheSameStatusesAndOutput) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString home = folder.filePath(QStringLiteral("home"));
    // A song of our own, added by the lean program, for the commands that read the library.
    const ProcessRun added = runProgram(
        kZorvi, {QStringLiteral("--home"), home, QStringLiteral("add"), QStringLiteral("--title"),
                 QStringLiteral("Handover"), QStringLiteral("--composer"), QStringLiteral("Us"),
                 QStringLiteral("--style"), QStringLiteral("Medium Swing"), QStringLiteral("--key"),
                 QStringLiteral("C"), QStringLiteral("--chart"),
                 QStringLiteral("{*AT44C^7 |A-7 |D-7 |G7 Z")});
    ASSERT_EQ(added.status, 0) << added.err.toStdString();
    // A row that writes a file must end with its FILE argument, since the loop looks only at the
    // last argument to find what to read back.
    struct Case {
        const char* name;
        QStringList args;  // "FILE" stands for an output file of the run
        int status;
        bool sameFile = true;  // the accompaniment's random draws differ from run to run
    };
    const Case cases[] = {
        {"listing", {QStringLiteral("--help")}, 0},
        {"help of a media command", {QStringLiteral("help"), QStringLiteral("render")}, 0},
        {"usage error", {QStringLiteral("render")}, 2},
        {"command help", {QStringLiteral("icons"), QStringLiteral("--help")}, 0},
        {"drawing",
         {QStringLiteral("glyphs"), QStringLiteral("--scale"), QStringLiteral("1"),
          QStringLiteral("-o"), QStringLiteral("FILE.png")},
         0},
        {"home passed on",
         {QStringLiteral("--home"), home, QStringLiteral("export"), QStringLiteral("--format"),
          QStringLiteral("link"), QStringLiteral("Handover")},
         0},
        {"home after the command",
         {QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("midi"),
          QStringLiteral("Handover"), QStringLiteral("--home"), home, QStringLiteral("-o"),
          QStringLiteral("FILE.mid")},
         0,
         false},
        {"failure",
         {QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("link"),
          QStringLiteral("No Such Song")},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessRun runs[2];
        QByteArray files[2];
        const QString programs[2] = {kZorvi, kMedia};
        for (int i = 0; i < 2; ++i) {
            // Each program gets its own name, so the second run cannot overwrite the first one's
            // file: "FILE.png" becomes out0.png and then out1.png in the folder. As the names
            // differ, the output comparison below also requires that neither program prints the
            // path it wrote.
            const QString file = folder.filePath(QStringLiteral("out%1").arg(i));
            QStringList args = c.args;
            args.replaceInStrings(QStringLiteral("FILE"), file);
            runs[i] = runProgram(programs[i], args, folder.path());
            QFile written(args.last());
            // Rows without an output file end in something else, such as a song title, and leave
            // both byte arrays empty.
            if (args.last().startsWith(file) && written.open(QIODevice::ReadOnly)) {
                files[i] = written.readAll();
            }
        }
        EXPECT_EQ(runs[0].status, c.status) << runs[0].err.toStdString();
        EXPECT_EQ(runs[1].status, runs[0].status);
        EXPECT_EQ(runs[1].out, runs[0].out);
        EXPECT_EQ(runs[1].err, runs[0].err);
        if (c.sameFile) {
            EXPECT_EQ(files[1], files[0]);
        }
        // Two files that were never written would compare as equal, so a row with an output file
        // must also prove that the first one has content. The test looks at the row's own
        // arguments, where the placeholder is still in place.
        if (c.args.last().startsWith(QStringLiteral("FILE"))) {
            EXPECT_FALSE(files[0].isEmpty());
        }
    }
}

// A copy of zorvi alone in a fresh folder has no zorvi-media beside it. The error has to name the
// full path where the sibling was expected, which shows that the search starts from the running
// program's folder and not from the build's.
TEST(MediaProgram, MissingSiblingIsAClearFailure) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString alone = folder.filePath(QStringLiteral("zorvi"));
    ASSERT_TRUE(QFile::copy(kZorvi, alone));
    const ProcessRun drawn = runProgram(alone, {QStringLiteral("glyphs"), QStringLiteral("-o"),
                                                folder.filePath(QStringLiteral("sheet.png"))});
    EXPECT_EQ(drawn.status, 1);
    EXPECT_TRUE(drawn.err.startsWith("cli.error.media_program_missing: "))
        << drawn.err.toStdString();
    EXPECT_TRUE(drawn.err.contains(folder.filePath(QStringLiteral("zorvi-media")).toUtf8()));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("sheet.png"))));
    // The commands that stay in zorvi do not need it.
    const ProcessRun listed = runProgram(alone, {QStringLiteral("styles")});
    EXPECT_EQ(listed.status, 0);
    EXPECT_TRUE(listed.out.contains("Jazz-Medium Swing"));
}

}  // namespace

namespace {

// Without a runtime folder from the session, a drawing command still says nothing
// but its own output: no warning from Qt about the missing folder.
TEST(MediaProgram, NoRuntimeFolderWarningWithoutTheSessionsFolder) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess process;
    // Only the one variable is taken out of the inherited environment, so the platform choice and
    // library paths of the session still apply. The environment must be set before start(), and
    // runProgram() has no parameter for it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    process.setProcessEnvironment(env);
    process.start(kMedia, {QStringLiteral("--home"), folder.filePath(QStringLiteral("home")),
                           QStringLiteral("icons"), QStringLiteral("-o"),
                           folder.filePath(QStringLiteral("sheet.png"))});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    const QByteArray err = process.readAllStandardError();
    // Looks for the variable's name alone, so other text on stderr does not fail the test.
    EXPECT_FALSE(err.contains("XDG_RUNTIME_DIR")) << err.toStdString();
}

}  // namespace

namespace {

// `export --format pdf` writes the chart as the song screen shares it: one page, 1280
// points wide (four a design unit) and four points for each unit of its height.
TEST(MediaProgram, ExportsTheSongScreensPdf) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString home = folder.filePath(QStringLiteral("home"));
    const QString chart = QStringLiteral("*A[T44C7   |F7   |C7   |G7   |C7   |F7   |C7   |G7   Z");
    ASSERT_EQ(runProgram(kZorvi, {"--home", home, "add", "--title", "Page", "--composer", "Us",
                                  "--style", "Rock", "--key", "C", "--chart", chart})
                  .status,
              0);
    // The expected page height comes from the program's own height command for the same chart.
    // Text that is not a number converts to 0, so the check after it also catches a failed
    // command.
    const double height = runProgram(kZorvi, {"height", chart}).out.trimmed().toDouble();
    ASSERT_GT(height, 100);
    const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
    const ProcessRun r =
        runProgram(kZorvi, {"--home", home, "export", "--format", "pdf", "Page", "-o", pdf});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The page size is read from the PDF's plain text. The searched text is 11 characters long, so
    // the slice starts right after the bracket and stops before the closing one; simplified() then
    // evens out the spaces, so that the split gives exactly four numbers.
    const qsizetype box = bytes.indexOf("/MediaBox [");
    ASSERT_GE(box, 0);
    const QList<QByteArray> numbers =
        bytes.mid(box + 11, bytes.indexOf(']', box) - box - 11).simplified().split(' ');
    ASSERT_EQ(numbers.size(), 4);
    // Numbers 2 and 3 are the right and top edges of the box. A height of 96.3 units, for example,
    // asks for 385.2 points; the tolerance of one point leaves room for rounding in the printed
    // height.
    EXPECT_DOUBLE_EQ(numbers[2].toDouble(), 1280.0);
    EXPECT_NEAR(numbers[3].toDouble(), 4 * height, 1.0);
    // The character after "Page" is part of the search because "/Type /Pages", the page tree's own
    // entry, would otherwise be counted too.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 1);

    // A drawing that cannot be written says so in words, as every export does, by each
    // command that draws a file.
    const QString nowhere = folder.filePath(QStringLiteral("no such folder/page"));
    // The path must stay the last argument of each call, because the expected message is built
    // from call.last().
    for (const QStringList& call :
         {QStringList{"export", "--format", "pdf", "Page", "-o", nowhere + ".pdf"},
          QStringList{"render", "Page", "-o", nowhere + ".pdf"},
          QStringList{"render", "Page", "-o", nowhere + ".png"},
          QStringList{"render", "Page", "-o", nowhere + ".svg"}}) {
        SCOPED_TRACE(call.join(u' ').toStdString());
        const ProcessRun refused = runProgram(kZorvi, QStringList{"--home", home} + call);
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.err.startsWith(
            ("EXPORT_WRITE_FAILED: " + call.last() + " could not be written. (").toUtf8()))
            << refused.err.toStdString();
        // Message keys have the form seen in cli.error.media_program_missing, so "error." in the
        // output would mean that a key was printed in place of its text.
        EXPECT_FALSE(refused.err.contains("error.")) << refused.err.toStdString();
    }
}

}  // namespace
