// `zorvi import -` as a user runs it: the link comes through a real pipe, written in
// pieces with pauses between them, as a slow writer (a network copy, a script) sends it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <string>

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
