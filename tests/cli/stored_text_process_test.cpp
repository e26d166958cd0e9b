// Texts the library's files cannot keep, through every command that takes text, run as
// a user runs them: each such command once exited 0, and the next start set the
// library or the settings aside, so the user saw an empty library.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "foundation/keyed_archive.h"
#include "model/text_helpers.h"
#include "model/zorvi_coder.h"

namespace {

const QString kZorvi = QStringLiteral(ZORVI_EXECUTABLE);
const QString kChart = QStringLiteral("[T44C7   |F7   Z");

struct ProcessRun {
    int status = -1;
    QString out;
    QString err;
};

ProcessRun zorvi(const QString& home, const QStringList& args) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZORVI_HOME", home);
    process.setProcessEnvironment(environment);
    process.start(kZorvi, args);
    if (!process.waitForFinished(60000)) {
        ADD_FAILURE() << "zorvi did not finish";
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QStringList add(const QString& title, const QString& composer = "Someone") {
    return {"add",  "--title", title, "--composer", composer, "--style",
            "Funk", "--key",   "E",   "--chart",    kChart};
}

// One record of a current link: title, composer, last name, style, key, key to play
// in, chart, player style, tempo, choruses.
QString record(const QString& title, const QString& tempo = "120") {
    return QStringList{
        title, "Me",  "", "Medium Swing", "C", "", model::ZorviCoder::nascondi(kChart),
        "",    tempo, "0"}
        .join('=');
}

QString link(const QStringList& records, const QString& name) {
    QString text = "zorvib://";
    for (const QString& r : records) {
        text += model::escapedStringForURL(r + "===");
    }
    return text + model::escapedStringForURL(name);
}

QByteArray songFile(const QString& good, const QString& bad, const QString& badComposer) {
    const auto song = [](const QString& title, const QString& composer) {
        return QVariant::fromValue(foundation::ArchivedObject{
            "Song",
            {{"title", title},
             {"composer", composer},
             {"style", "Bossa Nova"},
             {"keySignature", "C"},
             {"chordProgression", model::ZorviCoder::nascondi(kChart)}}});
    };
    const QVariantMap root{
        {"songDict", QVariantMap{{good, song(good, "Jobim")}, {bad, song(bad, badComposer)}}},
        {"playlist", QVariantList{good, bad}}};
    return *foundation::KeyedArchive::encode(root);
}

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

TEST(StoredTextCommands, EveryCommandRefusesWhatTheFilesCannotKeepAndTheLibraryLoadsWhole) {
    QTemporaryDir home;
    QTemporaryDir files;
    ASSERT_EQ(zorvi(home.path(), add("Keeper")).status, 0);
    ASSERT_EQ(zorvi(home.path(), {"playlist", "create", "Kept"}).status, 0);
    ASSERT_EQ(zorvi(home.path(), {"playlist", "add", "Kept", "Keeper"}).status, 0);
    ASSERT_EQ(zorvi(home.path(), {"defaults", "set", "ZORVI_MARKER", "kept"}).status, 0);

    struct Hostile {
        const char* name;
        QString text;
        bool settingsHoldIt;  // the settings file holds tab and line feed; songs refuse them
    };
    // A command line cannot carry U+0000 or a lone surrogate (the library's own test
    // takes those).
    const Hostile hostiles[] = {
        {"U+FFFE", QString(QChar(0xFFFE)), false},
        {"U+FFFF", QString(QChar(0xFFFF)), false},
        {"U+0001", QString(QChar(0x01)), false},
        {"escape", QString(QChar(0x1B)), false},
        {"tab", "\t", true},
        {"line feed", "\n", true},
    };
    QStringList kept{"Keeper"};
    int n = 0;
    for (const Hostile& hostile : hostiles) {
        SCOPED_TRACE(hostile.name);
        const QString& bad = hostile.text;

        // The report's example: a one-song link whose title holds the text.
        ProcessRun run = zorvi(
            home.path(),
            {"import", "zorvib://" + model::escapedStringForURL(record("Bad" + bad + "Title"))});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains("IMPORT_RECORD_REFUSED: Record 1 was not imported: its title"))
            << run.err.toStdString();

        // A playlist link with a good song and a tempo the files cannot keep.
        const QString linked = QStringLiteral("Linked %1").arg(n++);
        run = zorvi(home.path(),
                    {"import", link({record(linked), record("Tempo", "120" + bad)}, "Set" + bad)});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, "1\n");
        EXPECT_TRUE(run.err.contains("Record 2 was not imported: its tempo"))
            << run.err.toStdString();
        kept.append(linked);

        // A page with the same two records in two links.
        const QString paged = QStringLiteral("Paged %1").arg(n++);
        const QString page = files.filePath(QStringLiteral("page%1.html").arg(n));
        write(page,
              QStringLiteral("<html><body><a href=\"%1\">a</a><a href=\"%2\">b</a></body></html>")
                  .arg(link({record(paged)}, ""), link({record("Paged bad" + bad)}, ""))
                  .toUtf8());
        run = zorvi(home.path(), {"import", page});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("Link 2, record 1 was not imported: its title"))
            << run.err.toStdString();
        kept.append(paged);

        // A song file with a good song and a composer the files cannot keep.
        const QString filed = QStringLiteral("Filed %1").arg(n++);
        const QString file = files.filePath(QStringLiteral("Set %1.zvb").arg(n));
        write(file, songFile(filed, "Filed bad", "Jobim" + bad));
        run = zorvi(home.path(), {"import", file});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("Record 2 was not imported: its composer"))
            << run.err.toStdString();
        kept.append(filed);

        // Typed texts: refused by name.
        run = zorvi(home.path(), add("Ty" + bad + "ped"));  // inside: the title is trimmed
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.startsWith("LIBRARY_FIELD_UNSTORABLE: The title holds U+"))
            << run.err.toStdString();
        run = zorvi(home.path(), add("Typed", "Someone" + bad));
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.startsWith("LIBRARY_FIELD_UNSTORABLE: The composer holds"))
            << run.err.toStdString();
        run = zorvi(home.path(), {"playlist", "create", "Gig" + bad});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.startsWith("LIBRARY_FIELD_UNSTORABLE: The playlist name holds"))
            << run.err.toStdString();
        run = zorvi(home.path(), {"playlist", "rename", "Kept", "Kept" + bad});
        EXPECT_EQ(run.status, 1);

        // The settings store: refused unless its file holds the text as it is.
        run = zorvi(home.path(), {"defaults", "set", "SEARCH_TEXT", "x" + bad});
        EXPECT_EQ(run.status, hostile.settingsHoldIt ? 0 : 1) << run.err.toStdString();
        run = zorvi(home.path(), {"defaults", "set", "KEY" + bad, "x"});
        EXPECT_EQ(run.status, hostile.settingsHoldIt ? 0 : 1) << run.err.toStdString();
    }

    // The next start: every earlier song, the playlist and the settings, nothing set aside.
    const ProcessRun list = zorvi(home.path(), {"list"});
    ASSERT_EQ(list.status, 0) << list.err.toStdString();
    const QStringList listed = list.out.split('\n', Qt::SkipEmptyParts);
    for (const QString& title : kept) {
        EXPECT_TRUE(listed.contains(title)) << title.toStdString();
    }
    const ProcessRun playlist = zorvi(home.path(), {"playlists"});
    EXPECT_TRUE(playlist.out.contains("Kept")) << playlist.out.toStdString();
    const ProcessRun marker = zorvi(home.path(), {"defaults", "get", "ZORVI_MARKER"});
    EXPECT_EQ(marker.out, "kept\n") << marker.err.toStdString();
    QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        EXPECT_FALSE(path.contains("corrupt")) << path.toStdString();
    }
}

}  // namespace
