// `zorvi import -` as a user runs it: the link comes through a real pipe, written in
// pieces with pauses between them, as a slow writer (a network copy, a script) sends it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <string>
#include <vector>

#include "model/text_helpers.h"
#include "model/zorvi_coder.h"

namespace {

const QString kZorviProgram = QStringLiteral(ZORVI_EXECUTABLE);

struct PipedRun {
    int status = -1;
    QString out;
    QString err;
};

QProcessEnvironment homeEnvironment(const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZORVI_HOME", home);
    return environment;
}

// Runs `zorvi ARGS` with `input` on its standard input, `pieceBytes` at a time with a
// pause after each piece; the pipe closes after the last one.
PipedRun runPiped(const QString& home, const QStringList& args, const QByteArray& input,
                  qsizetype pieceBytes = 4096, int pauseMs = 15) {
    QProcess process;
    process.setProcessEnvironment(homeEnvironment(home));
    process.start(kZorviProgram, args);
    if (!process.waitForStarted(30000)) {
        ADD_FAILURE() << "zorvi did not start";
        return {};
    }
    for (qsizetype at = 0; at < input.size() && process.state() == QProcess::Running;
         at += pieceBytes) {
        process.write(input.mid(at, pieceBytes));
        while (process.bytesToWrite() > 0 && process.waitForBytesWritten(30000)) {
        }
        if (pauseMs > 0) {
            QThread::msleep(static_cast<unsigned long>(pauseMs));
        }
    }
    process.closeWriteChannel();
    // A program that stopped reading early may have ended already.
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(120000)) {
        ADD_FAILURE() << "zorvi did not finish";
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

PipedRun runZorvi(const QString& home, const QStringList& args) {
    return runPiped(home, args, {});
}

QStringList lines(const QString& text) {
    return text.split('\n', Qt::SkipEmptyParts);
}

// What `zorvi playlists` lists, one "name<tab>count" a line, as one text a failure prints.
std::string playlistsOf(const QString& home) {
    return lines(runZorvi(home, {"playlists"}).out).join(" | ").toStdString();
}

// The record of song `n` as the program writes it (ten fields, the chart scrambled).
QString songRecord(int n) {
    const QString title = QStringLiteral("S%1").arg(n, 5, 10, QChar('0'));
    return QStringList{title,
                       "Me",
                       "",
                       "Medium Swing",
                       "F",
                       "",
                       model::ZorviCoder::nascondi("[T44F^7   |G-7 C7 |A-7 D7 |G-7 C7 Z"),
                       "",
                       "0",
                       "0"}
        .join('=');
}

// A playlist link of `count` songs, each record closed by "===", then the name.
QByteArray playlistLinkOf(int count, const QString& name) {
    QString text;
    for (int n = 1; n <= count; ++n) {
        text += songRecord(n) + "===";
    }
    return ("zorvib://" + model::escapedStringForURL(text) + model::escapedStringForURL(name))
        .toUtf8();
}

// A link of 1,200 songs (about 150 KB) once came in as its first pipe read: 500 songs,
// or 94 in 4 KB pieces, and a playlist named after the record the read cut.
TEST(ImportPipe, ALinkWrittenSlowlyIsReadToItsEnd) {
    QTemporaryDir home;
    const qsizetype before = lines(runZorvi(home.path(), {"list"}).out).size();  // the exercises
    const QByteArray link = playlistLinkOf(1200, "Big Band Book");
    ASSERT_GT(link.size(), 100000);
    const PipedRun imported = runPiped(home.path(), {"import", "-"}, link);
    EXPECT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out.toStdString(), "1200\n");
    EXPECT_EQ(lines(runZorvi(home.path(), {"list"}).out).size(), before + 1200);
    EXPECT_EQ(playlistsOf(home.path()), "Big Band Book\t1200");
}

// A link whose end never came (the writer stopped inside a record) is refused whole:
// no song of it, no playlist named after the cut record.
TEST(ImportPipe, ALinkCutInsideItsLastRecordIsRefused) {
    QTemporaryDir home;
    ASSERT_EQ(runPiped(home.path(), {"import", "-"}, playlistLinkOf(2, "Before")).status, 0);
    const QStringList listed = lines(runZorvi(home.path(), {"list"}).out);
    const QByteArray whole = playlistLinkOf(40, "Gig");
    const QByteArray cut = whole.left(whole.lastIndexOf("%3D%3D%3D") - 30);
    const PipedRun refused = runPiped(home.path(), {"import", "-"}, cut);
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.startsWith("IMPORT_LINK_CUT: ")) << refused.err.toStdString();
    EXPECT_TRUE(lines(runZorvi(home.path(), {"list"}).out) == listed);
    EXPECT_EQ(playlistsOf(home.path()), "Before\t2");
}

// A link the program wrote, cut inside a chart, by every route of the command: the
// whole link's songs or none. A one-song link cut there once stored the cut chart; an
// older link of two songs cut inside the second chart brought in both and a playlist.
TEST(ImportPipe, ALinkCutInsideAChartIsRefusedByEveryRoute) {
    QTemporaryDir home;
    const QByteArray written =
        runZorvi(home.path(), {"export", "--format", "link", "Sign and Coda"})
            .out.trimmed()
            .toUtf8();
    ASSERT_TRUE(written.startsWith("zorvib://")) << written.toStdString();
    // The chart field: after the sixth escaped "=", up to the seventh.
    qsizetype chart = 0;
    for (int separator = 0; separator < 6; ++separator) {
        chart = written.indexOf("%3D", chart) + 3;
    }
    const qsizetype chartEnd = written.indexOf("%3D", chart);
    ASSERT_GT(chartEnd, chart + 20);
    const QStringList listed = lines(runZorvi(home.path(), {"list"}).out);
    const QString group1 = "Old One=Me=Medium Swing=F=44=[T44F^7   |G-7 C7 Z";
    const QString group2 = "Old Two=Me=Medium Swing=F=44=[T44D-7   |G7   |C^7   Z";
    const QByteArray legacy =
        ("zorvibook://" + model::escapedStringForURL(group1 + "=" + group2 + "=Old Gig")).toUtf8();
    struct Case {
        std::string name;
        QByteArray link;
    };
    std::vector<Case> cases;
    for (qsizetype at = chart; at <= chartEnd; at += 7) {
        cases.push_back({"one song cut at byte " + std::to_string(at), written.left(at)});
    }
    cases.push_back({"one song cut before its last fields", written.left(chartEnd + 3)});
    cases.push_back({"older playlist cut inside its second chart",
                     legacy.left(legacy.indexOf("Old%20Gig") - 10)});
    cases.push_back({"older playlist without its name", legacy.left(legacy.lastIndexOf("%3D"))});
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Through the pipe and as the argument, in turns.
        const PipedRun refused = i % 2 == 0
                                     ? runPiped(home.path(), {"import", "-"}, c.link)
                                     : runZorvi(home.path(), {"import", QString::fromUtf8(c.link)});
        EXPECT_EQ(refused.status, 1) << refused.out.toStdString();
        EXPECT_TRUE(refused.out.isEmpty()) << refused.out.toStdString();
        EXPECT_TRUE(refused.err.startsWith("IMPORT_LINK_CUT: ")) << refused.err.toStdString();
    }
    EXPECT_TRUE(lines(runZorvi(home.path(), {"list"}).out) == listed);
    EXPECT_EQ(playlistsOf(home.path()), "");

    // A page of links: its cut link is refused with a word, its whole one comes in.
    const QString page = home.filePath("links.html");
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body><a href=\"" + written.left(chart + 30) + "\">cut</a><a href=\"" +
                   legacy + "\">whole</a></body></html>");
    }
    const PipedRun mixed = runZorvi(home.path(), {"import", page});
    EXPECT_EQ(mixed.status, 0) << mixed.err.toStdString();
    EXPECT_TRUE(mixed.err.contains("Link 1 ends inside a song record")) << mixed.err.toStdString();
    EXPECT_EQ(lines(runZorvi(home.path(), {"list"}).out).size(), listed.size() + 2);
    EXPECT_EQ(playlistsOf(home.path()), "Old Gig\t2");
}

// Past the longest link the read stops with a clear error, whether the text is too
// long in characters or the input runs on past what such a link could take in bytes.
TEST(ImportPipe, ALinkOverTheLimitIsRefusedWithNothingImported) {
    QTemporaryDir home;
    ASSERT_EQ(runPiped(home.path(), {"import", "-"}, playlistLinkOf(2, "Before")).status, 0);
    const QStringList listed = lines(runZorvi(home.path(), {"list"}).out);
    const QByteArray head = playlistLinkOf(3, "Long");
    struct Case {
        const char* name;
        qsizetype bytes;
    };
    // The limit is 16 Mi characters; three bytes a character at most.
    const Case cases[] = {{"over the characters", (qsizetype(16) << 20) + 100},
                          {"over the bytes", (qsizetype(48) << 20) + 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray input = head;
        input.append(QByteArray(c.bytes - head.size(), 'x'));
        const PipedRun refused = runPiped(home.path(), {"import", "-"}, input, 1 << 20, 0);
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.err.startsWith("IMPORT_LINK_TOO_LONG: ")) << refused.err.toStdString();
        EXPECT_TRUE(lines(runZorvi(home.path(), {"list"}).out) == listed);
        EXPECT_EQ(playlistsOf(home.path()), "Before\t2");
    }
}

}  // namespace
