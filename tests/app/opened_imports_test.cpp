/*
 * Drives OpenedImports from raw arguments to its signals, with a song book kept in a temporary
 * folder. Helpers build links, pages and song files; a test opens them, waits for importFinished
 * and then compares the other signals, the library and the posted notifications. Work passes
 * through a start-up gate, which the fixture opens in its constructor and one test holds closed. A
 * signal spy has to exist before openArguments is called, or it could miss what the import emits.
 */
#include "app/opened_imports.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app_test_support.h"
#include "foundation/defaults.h"
#include "foundation/keyed_archive.h"
#include "foundation/localization.h"
#include "foundation/notification_center.h"
#include "library/song_book.h"
#include "model/text_helpers.h"
#include "model/zorvi_coder.h"

namespace app {
namespace {

// Current records carry this chart after nascondi, legacy links carry it as it stands. It holds no
// '=', which would split it into two fields.
const QString kChart = "[T44C^7   |F7   Z";

// A song record as a sending program writes it.
QString record(const QString& title) {
    // Ten fields joined by '=', told apart by position alone: the title is first and the chart
    // seventh. Empty fields must stay, or those after them would move up.
    return QStringList{
        title, "Jobim", "", "Bossa Nova", "C", "", model::ZorviCoder::nascondi(kChart),
        "",    "0",     "0"}
        .join('=');
}
QString songLink(const QString& title) {
    return "zorvib://" + model::escapedStringForURL(record(title));
}
// Each record is followed by "===" and the playlist name comes last with nothing after it, so two
// titles give record===record===name. Cutting characters off the end therefore takes the name
// first.
QString playlistLink(const QStringList& titles, const QString& name) {
    QString link = "zorvib://";
    for (const QString& title : titles) {
        link += model::escapedStringForURL(record(title) + "===");
    }
    return link + model::escapedStringForURL(name);
}
// A legacy song has six fields, with the time signature on its own and the chart in plain form.
// There is no mark between songs, so a link of several is a longer run of the same six.
QString legacyLink(const QString& title) {
    return "zorvibook://" +
           model::escapedStringForURL(
               QStringList{title, "Jobim", "Bossa Nova", "C", "4/4", kChart}.join('='));
}
// Links go into the href without HTML escaping, so a double quote in one would end the attribute
// early.
QByteArray page(const QStringList& links) {
    QByteArray html = "<html><body><p>Songs</p>";
    for (const QString& link : links) {
        html += "<a href=\"" + link.toUtf8() + "\">song</a>";
    }
    return html + "</body></html>";
}

// An import that brings in nothing: what is opened, and the alert's text.
struct FailedCase {
    const char* name;
    QString argument;
    // Compared as a whole with the first argument of importFailed, so it must be the full
    // translated text.
    QString message;
};

// Requests wait until release(), like the window's start-up.
struct StartupGate {
    bool open = false;
    QList<std::function<void()>> waiting;
    // The returned function keeps a pointer to this gate, so the gate must outlive the
    // OpenedImports that holds it and must not be moved.
    OpenedImports::WhenReady whenReady() {
        return [this](std::function<void()> work) {
            if (open) {
                work();
            } else {
                waiting.append(std::move(work));
            }
        };
    }
    // The gate opens before the queue runs, so work that asks again while running is done at once
    // instead of being queued for good. Taking the list out first means the loop walks a list
    // nothing else changes, and a second release() repeats nothing. Work runs in the order it
    // arrived.
    void release() {
        open = true;
        for (const auto& work : std::exchange(waiting, {})) {
            work();
        }
    }
};

class OpenedImportsTest : public ::testing::Test {
protected:
    OpenedImportsTest()
        : defaults(home.filePath("defaults.plist")),
          book(defaults, home.filePath("Documents")),
          imports(
              gate.whenReady(), [this]() -> library::SongBook& { return book; }, center) {
        // From here on, work handed to the gate runs at once, so most tests need not think about
        // start-up.
        gate.release();
        // Both observers append to one list, so a test can compare which of the two names were
        // posted and in what order.
        const auto watch = [this](const QString& name) {
            return center.addObserver(
                name, [this](const foundation::Notification& n) { posted.append(n.name); });
        };
        tokens.push_back(watch(kPlaylistEditDoneNotification));
        tokens.push_back(watch(kWillImportUrlNotification));
    }

    // The name must be relative to the temporary home, because QTemporaryDir::filePath gives an
    // empty string for an absolute one. The file is closed when `file` goes out of scope, so its
    // bytes are written out before a caller opens the returned path.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = home.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // A song file holding `title`, as another library shares it.
    QString songFile(const QString& name, const QString& title) {
        // The song is made in a second library with its own folder, so the fixture's book does not
        // know the title until the import. That folder is deleted on return, which is why the
        // exported bytes are written under the fixture's home.
        QTemporaryDir otherHome;
        foundation::Defaults otherDefaults(otherHome.filePath("d.plist"));
        library::SongBook other(otherDefaults, otherHome.path());
        EXPECT_TRUE(other.addUserSong(title, "Me", "Medium Swing", "4/4", "C", kChart));
        const std::optional<QByteArray> data = other.exchange().dataForSong(*other.song(title), "");
        EXPECT_TRUE(data);
        return writeFile(name, data.value_or(QByteArray()));
    }
    // A song file of two songs, the second with `composer` (written as another program
    // would, past the library's own checks).
    static QByteArray songFileWithComposer(const QString& good, const QString& other,
                                           const QString& composer) {
        const auto song = [](const QString& title, const QString& by) {
            return QVariant::fromValue(foundation::ArchivedObject{
                "Song",
                {{"title", title},
                 {"composer", by},
                 {"style", "Bossa Nova"},
                 {"keySignature", "C"},
                 {"chordProgression", model::ZorviCoder::nascondi(kChart)}}});
        };
        // The map sorts by key while the playlist keeps the order given. With "Filed Fine" and
        // "Filed Bad" the map puts Bad first, yet the refusal test expects "Record 2" for it, so
        // the playlist's order is what the numbering must follow.
        const QVariantMap root{
            {"songDict", QVariantMap{{good, song(good, "Jobim")}, {other, song(other, composer)}}},
            {"playlist", QVariantList{good, other}}};
        const foundation::Result<QByteArray> data = foundation::KeyedArchive::encode(root);
        EXPECT_TRUE(data.ok());
        return data.ok() ? *data : QByteArray();
    }
    bool finish(QSignalSpy& finished, int count = 1) {
        // A spy keeps its earlier signals, so a test that opens a second argument with the same
        // spy waits for a count of 2.
        return test::spinUntil([&] { return finished.size() >= count; });
    }
    // Opens `argument`: one alert that reads `message`, no count, the library as it was.
    void expectOneAlert(const QString& argument, const QString& message) {
        // Taken before the import, so the helper works on a library that already holds songs and
        // can be called for case after case.
        const QStringList before = book.userSongTitles();
        const QStringList playlists = book.playlistNames();
        QSignalSpy failed(&imports, &OpenedImports::importFailed);
        QSignalSpy finished(&imports, &OpenedImports::importFinished);
        imports.openArguments({argument}, home.path());
        // An ASSERT here leaves this helper but not the calling test, which goes on to its next
        // case.
        ASSERT_TRUE(finish(finished));
        EXPECT_EQ(finished.first().first().toInt(), 0);
        ASSERT_EQ(failed.size(), 1);
        EXPECT_EQ(failed.first().first().toString(), message);
        EXPECT_EQ(book.userSongTitles(), before);
        EXPECT_EQ(book.playlistNames(), playlists);
    }

    // Members are built from top to bottom and destroyed in reverse. The home must exist before
    // the paths made from it, and `imports` must come after the book, center and gate it refers
    // to, so that it is gone before they are.
    QTemporaryDir home;
    foundation::Defaults defaults;
    library::SongBook book;
    foundation::NotificationCenter center;
    StartupGate gate;
    OpenedImports imports;
    QStringList posted;
    std::vector<foundation::ObserverToken> tokens;
};

TEST_F(OpenedImportsTest, EachFormOfOneSongOpensThatSong) {
    // Each source holds a title of its own, so a song left by an earlier case cannot make a later
    // one pass. The space in the second name makes its URL carry an escape.
    const QString fileSong = songFile("Shared.zvb", "From A File");
    const QString urlSong = songFile("By URL.zvb", "From A URL");
    const QString pagePath = writeFile("one.html", page({songLink("From A Page")}));
    struct Case {
        const char* name;
        QString argument;
        QString title;
    };
    // The song file's path is given as the bare name "Shared.zvb", so it is found only if it is
    // resolved against the folder passed to openArguments.
    const Case cases[] = {
        {"link", songLink("Agua"), "Agua"},
        {"legacy link", legacyLink("Old Agua"), "Old Agua"},
        {"path of a song file", QFileInfo(fileSong).fileName(), "From A File"},
        {"file URL", QString::fromUtf8(QUrl::fromLocalFile(urlSong).toEncoded()), "From A URL"},
        {"page", pagePath, "From A Page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New spies for each case start from zero, which lets the checks below expect exactly one
        // signal.
        QSignalSpy opened(&imports, &OpenedImports::songImported);
        QSignalSpy finished(&imports, &OpenedImports::importFinished);
        imports.openArguments({c.argument}, home.path());
        ASSERT_TRUE(finish(finished));
        EXPECT_EQ(finished.first().first().toInt(), 1);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.first().first().value<model::Song>().title, c.title);
        EXPECT_TRUE(book.containsSong(c.title));
        EXPECT_EQ(imports.pendingCount(), 0);
    }
    // The song file the user opened stays where it was.
    EXPECT_TRUE(QFileInfo::exists(fileSong));
    // A single song is announced by songImported alone; neither watched notification is posted for
    // it.
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(OpenedImportsTest, BadInputIsAnAlertAndLeavesTheLibraryAsItWas) {
    const QString fifo = home.filePath("pipe.zvb");
    // Mode 0600 lets the owner read the pipe, so the refusal comes from the kind of file and not
    // from its permissions. Opening a FIFO that has no writer would normally block, so the kind
    // has to be known before a plain open.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString huge = home.filePath("huge.zvb");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 100 * 1024 * 1024 is 104,857,600 bytes, and the LL suffix makes the product a 64-bit
        // value as resize() takes.
        ASSERT_TRUE(file.resize(100LL * 1024 * 1024));  // sparse: no disk is used
    }
    // The .html suffix sends the folder down the page route, so that route has to check the kind
    // of file too.
    QDir().mkpath(home.filePath("folder.html"));
    // Each says why: a link cut short (an empty one is a cut of any), a file refused
    // before it is read (a file refused for its size once read "holds no song"), else a
    // source that holds no song.
    const QString none = foundation::tr(QStringLiteral("OPENING_FILE_ERROR"));
    const QString cut = foundation::tr(QStringLiteral("IMPORT_LINK_CUT"));
    const auto refused = [](const char* key, const QString& path) {
        return foundation::trFormat(QString::fromLatin1(key), path);
    };
    // The cuts differ in place: 30 characters come off the end of a one-song link, while 12 take
    // the playlist's name "Gig" and nine characters before it. The short legacy link has three
    // fields where a song needs six.
    const FailedCase cases[] = {
        {"malformed link", "zorvib://%%%====", none},
        {"empty link", "zorvib://", cut},
        {"one-song link cut inside its chart", songLink("Cut Song").chopped(30), cut},
        {"playlist link cut inside its last record",
         playlistLink({"Cut One", "Cut Two"}, "Gig").chopped(12), cut},
        {"legacy link short of a group", "zorvibook://only=three=fields", cut},
        {"missing file", home.filePath("missing.zvb"),
         refused("IMPORT_UNREADABLE_FILE", home.filePath("missing.zvb"))},
        {"not a song file", writeFile("notes.zvb", "just some text"), none},
        {"page without song links", writeFile("empty.html", page({"https://example.org"})), none},
        {"unreadable page", home.filePath("missing.html"),
         refused("IMPORT_UNREADABLE_FILE", home.filePath("missing.html"))},
        {"folder named as a page", home.filePath("folder.html"),
         refused("IMPORT_NOT_A_REGULAR_FILE", home.filePath("folder.html"))},
        {"FIFO", fifo, refused("IMPORT_NOT_A_REGULAR_FILE", fifo)},
        {"file of 100 MB", huge, refused("IMPORT_FILE_TOO_LARGE", huge)},
    };
    for (const FailedCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectOneAlert(c.argument, c.message);
    }
}

// A file that could not be read, a copy into the inbox that could not be made and a
// library that can only be read once all said the file "holds no song": each cause is
// its own alert, by every route that meets it, and nothing changes.
TEST_F(OpenedImportsTest, EveryCauseOfAFailedImportIsItsOwnAlert) {
    // A file whose read fails (EIO): the memory of the process at address 0.
    const QString unreadableFile = home.filePath("unreadable.zvb");
    const QString unreadablePage = home.filePath("unreadable.html");
    for (const QString& path : {unreadableFile, unreadablePage}) {
        // The link's own suffix decides the route, so one failing source is met both as a song
        // file and as a page.
        ASSERT_TRUE(QFile::link("/proc/self/mem", path));
    }
    // Used for the failed copy and again for the read-only library. Neither may bring it in, so
    // one file serves both.
    const QString good = songFile("Good.zvb", "Never Copied");
    const auto message = [](const char* key, const QString& subject) {
        return foundation::trFormat(QString::fromLatin1(key), subject);
    };
    const FailedCase unreadable[] = {
        {"song file", unreadableFile, message("IMPORT_UNREADABLE_FILE", unreadableFile)},
        {"song file's URL", QString::fromUtf8(QUrl::fromLocalFile(unreadableFile).toEncoded()),
         message("IMPORT_UNREADABLE_FILE", unreadableFile)},
        {"page", unreadablePage, message("IMPORT_UNREADABLE_FILE", unreadablePage)},
    };
    const auto expectAlert = [&](const FailedCase& c) {
        SCOPED_TRACE(c.name);
        expectOneAlert(c.argument, c.message);
    };
    for (const FailedCase& c : unreadable) {
        expectAlert(c);
    }

    // The inbox cannot be made: a file stands in its place.
    const QString inbox = book.exchange().inboxFolder();
    // The folder has to go before a plain file can take its name, and its parent is made again in
    // case it is missing.
    QDir(inbox).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(inbox).path()));
    // writeFile takes names relative to the home, so the absolute inbox path is converted first.
    writeFile(QDir(home.path()).relativeFilePath(inbox), "in the way");
    expectAlert({"song file whose copy fails", good, message("IMPORT_COPY_FAILED", good)});
    // Cleared away so that the song file below meets the read-only library and not this obstacle.
    ASSERT_TRUE(QFile::remove(inbox));

    // A library that can only be read: its folder refuses new files (as root, whom no
    // mode stops, an immutable folder).
    const QString documents = QFileInfo(inbox).path();
    // execute() returns the exit code, or a negative value if the program cannot be started or
    // crashes. Anything but 0 skips the rest, for instance where the user may not set the flag or
    // the file system lacks it.
    if (QProcess::execute("chattr", {"+i", documents}) != 0) {
        GTEST_SKIP() << "the documents folder cannot be made immutable here";
    }
    // Given back whatever the cases find, so the home can be removed.
    const struct Mutable {
        QString folder;
        // Runs however the test body ends, an early return from an ASSERT included, and before the
        // fixture removes its home. It is set up after the flag took hold, so the skipped path has
        // nothing to undo.
        ~Mutable() { QProcess::execute("chattr", {"-i", folder}); }
    } givenBack{documents};
    // Asked after the folder was locked, since the error's detail is the subject of the message
    // expected below.
    const foundation::Status writable = book.files().writableNow();
    ASSERT_FALSE(writable.ok());
    const QString readOnly = message("LIBRARY_READ_ONLY", writable.error().detail);
    const FailedCase refused[] = {
        {"link", songLink("Refused Link"), readOnly},
        {"legacy link", legacyLink("Refused Old Link"), readOnly},
        {"song file", good, readOnly},
        {"page", writeFile("refused.html", page({songLink("Refused Paged")})), readOnly},
    };
    for (const FailedCase& c : refused) {
        expectAlert(c);
    }
}

// A record the library cannot store once vanished without a word: the alert counts the
// refused records and names each as `zorvi import` does, beside the songs that came in
// or in the failure's alert when none did.
TEST_F(OpenedImportsTest, RefusedRecordsAreNamedInTheAlert) {
    // The character sits inside the title, so trimming the ends could not remove it.
    const QString bad = QStringLiteral("Bad") + QChar(0xFFFE) + QStringLiteral("Title");
    const auto refusal = [](const QString& where, const char* field) {
        return QStringLiteral(
                   "%1 was not imported: its %2 holds U+FFFE, a character the "
                   "library cannot store.")
            .arg(where, QLatin1String(field));
    };
    const QString one = QStringLiteral("1 record(s) of the import were refused.\n");
    QStringList many{"Many Fine"};
    QString manyRefused = QStringLiteral("12 record(s) of the import were refused.\n");
    // "Many Fine" is record 1, so bad title i is record i + 2. The first ten, i = 0 to 9, are
    // named as records 2 to 11; the last two, i = 10 and 11, appear just in the closing "2 more"
    // line, while the heading still counts all 12.
    for (int i = 0; i < 12; ++i) {
        many.append(bad + QString::number(i));
        if (i < 10) {
            manyRefused += refusal(QStringLiteral("Record %1").arg(i + 2), "title") + '\n';
        }
    }
    manyRefused += QStringLiteral("2 more record(s) were not imported.");
    struct Case {
        const char* name;
        QString argument;
        QStringList kept;
        QString refused;  // the alert's text of the refused records
    };
    // Numbers start at 1 and count accepted records too: after "Fine One" the bad title is record
    // 2. A page gives the link first, so the only record of its second link is "Link 2, record 1".
    // The legacy playlist has 13 fields, two songs of six and the name "Old".
    const Case cases[] = {
        {"playlist link",
         playlistLink({"Fine One", bad, "Fine Two"}, "Gig"),
         {"Fine One", "Fine Two"},
         one + refusal("Record 2", "title")},
        {"legacy playlist link",
         "zorvibook://" + model::escapedStringForURL(
                              QStringList{"Old Fine", "Jobim", "Bossa Nova", "C", "4/4", kChart,
                                          bad, "Jobim", "Bossa Nova", "C", "4/4", kChart, "Old"}
                                  .join('=')),
         {"Old Fine"},
         one + refusal("Record 2", "title")},
        {"page",
         writeFile("bad.html", page({songLink("Paged Fine"), songLink(bad)})),
         {"Paged Fine"},
         one + refusal("Link 2, record 1", "title")},
        {"song file",
         writeFile("bad.zvb", songFileWithComposer("Filed Fine", "Filed Bad", bad)),
         {"Filed Fine"},
         one + refusal("Record 2", "composer")},
        {"a dozen refused", playlistLink(many, "Many"), {"Many Fine"}, manyRefused},
        {"link of one refused song", songLink(bad), {}, one + refusal("Record 1", "title")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy refused(&imports, &OpenedImports::recordsRefused);
        QSignalSpy failed(&imports, &OpenedImports::importFailed);
        QSignalSpy finished(&imports, &OpenedImports::importFinished);
        imports.openArguments({c.argument}, home.path());
        ASSERT_TRUE(finish(finished));
        for (const QString& title : c.kept) {
            EXPECT_TRUE(book.containsSong(title)) << title.toStdString();
        }
        // With no song kept, the refusals follow the general text and a blank line in
        // importFailed, and recordsRefused stays silent. With at least one kept it is the other
        // way round, so the user gets one alert either way.
        if (c.kept.isEmpty()) {
            EXPECT_EQ(finished.first().first().toInt(), 0);
            EXPECT_EQ(refused.size(), 0);
            ASSERT_EQ(failed.size(), 1);
            EXPECT_EQ(failed.first().first().toString(),
                      foundation::tr(QStringLiteral("OPENING_FILE_ERROR")) + "\n\n" + c.refused);
        } else {
            // Only checked against 0, because the reported value need not be the number of songs,
            // as the two-link page in a later test shows.
            EXPECT_NE(finished.first().first().toInt(), 0);
            EXPECT_EQ(failed.size(), 0);
            ASSERT_EQ(refused.size(), 1);
            EXPECT_EQ(refused.first().first().toString(), c.refused);
        }
    }
    // Looks at the library after all cases, so a refused title stored by any of them would show up
    // here.
    for (const QString& title : book.userSongTitles()) {
        EXPECT_FALSE(title.contains(QChar(0xFFFE))) << title.toStdString();
    }
}

// No importFinished can be awaited when nothing starts, so the test gives queued events one turn
// and then checks that importStarted stayed silent.
TEST_F(OpenedImportsTest, AnotherSchemeIsIgnored) {
    QSignalSpy started(&imports, &OpenedImports::importStarted);
    imports.openArguments({"https://example.org/song.zvb", "mailto:me@example.org"}, home.path());
    QCoreApplication::processEvents();
    EXPECT_EQ(started.size(), 0);
    EXPECT_EQ(imports.pendingCount(), 0);
}

TEST_F(OpenedImportsTest, APlaylistOrABackupIsAnnouncedForTheirScreens) {
    QSignalSpy playlist(&imports, &OpenedImports::playlistImported);
    QSignalSpy songs(&imports, &OpenedImports::songsImported);
    QSignalSpy finished(&imports, &OpenedImports::importFinished);
    // One playlist link gives one playlistImported with its three songs, and the playlist is
    // stored under the link's name in the link's order.
    imports.openArguments({playlistLink({"P1", "P2", "P3"}, "Gig")}, home.path());
    ASSERT_TRUE(finish(finished));
    ASSERT_EQ(playlist.size(), 1);
    EXPECT_EQ(playlist.first().first().toInt(), 3);
    EXPECT_EQ(book.playlist("Gig"), (QStringList{"P1", "P2", "P3"}));
    EXPECT_EQ(posted, (QStringList{kPlaylistEditDoneNotification, kWillImportUrlNotification}));

    // A page of one-song links adds up to no playlist of its own.
    posted.clear();
    imports.openArguments({writeFile("two.html", page({songLink("S1"), songLink("S2")}))},
                          home.path());
    // The same spy already holds the playlist's signal, hence 2.
    ASSERT_TRUE(finish(finished, 2));
    EXPECT_EQ(songs.size(), 1);
    // Two songs came in but the value is at least 9999, so a receiver must not show it as a number
    // of songs.
    EXPECT_GE(songs.first().first().toInt(), 9999);
    EXPECT_EQ(posted, (QStringList{kPlaylistEditDoneNotification}));
}

TEST_F(OpenedImportsTest, RequestsWaitForTheStartUpThenLinksRunInOrder) {
    // The fixture's gate is already open, so this test needs a closed one. It is declared before
    // `waiting`, which uses it and so must be destroyed first.
    StartupGate starting;
    OpenedImports waiting(
        starting.whenReady(), [this]() -> library::SongBook& { return book; }, center);
    QSignalSpy opened(&waiting, &OpenedImports::songImported);
    QSignalSpy finished(&waiting, &OpenedImports::importFinished);
    waiting.openArguments({songLink("First"), songLink("Second"), "/missing/x.zvb"}, home.path());
    QCoreApplication::processEvents();
    // All three requests still count as pending after the event loop has had a turn: only
    // release() lets them go.
    EXPECT_EQ(waiting.pendingCount(), 3);
    EXPECT_FALSE(book.containsSong("First"));
    starting.release();
    ASSERT_TRUE(finish(finished, 3));
    // The missing file is the third request, so it adds a finished signal but no opened song.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].first().value<model::Song>().title, "First");
    EXPECT_EQ(opened[1].first().value<model::Song>().title, "Second");
    QList<int> results;
    for (const QList<QVariant>& call : finished) {
        results.append(call.first().toInt());
    }
    // A failed import still finishes, with 0, and the results come in the order of the arguments.
    EXPECT_EQ(results, (QList<int>{1, 1, 0}));
}

}  // namespace
}  // namespace app
