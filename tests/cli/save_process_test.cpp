// The commands that change the library, run as a user runs them: two at once, on a
// full disk, on a home that cannot be used, and writing to a device.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <functional>
#include <tuple>

namespace {

const QString kZorvi = QStringLiteral(ZORVI_EXECUTABLE);

struct ProcessRun {
    int status = -1;
    QString out;
    QString err;
};

ProcessRun zorvi(const QString& home, const QStringList& args, int timeoutMs = 60000) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZORVI_HOME", home);
    process.setProcessEnvironment(environment);
    process.start(kZorvi, args);
    if (!process.waitForFinished(timeoutMs)) {
        ADD_FAILURE() << "zorvi did not finish";
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QStringList add(const QString& title) {
    return {"add",  "--title", title, "--composer", "Someone",  "--style",
            "Funk", "--key",   "E",   "--chart",    "[E7#9   Z"};
}

qsizetype listed(const QString& home) {
    const ProcessRun list = zorvi(home, {"list"});
    EXPECT_EQ(list.status, 0) << list.err.toStdString();
    return list.out.split('\n', Qt::SkipEmptyParts).size();
}

// A small tmpfs, unmounted at the end; none where mounting is not allowed.
struct SmallDisk {
    explicit SmallDisk(const QString& point, const char* size) : path(point) {
        QDir().mkpath(point);
        const QByteArray options = QByteArray("size=") + size;
        mounted = ::mount("tmpfs", QFile::encodeName(point).constData(), "tmpfs", 0,
                          options.constData()) == 0;
        why = mounted ? QString() : QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallDisk() {
        if (mounted) {
            ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
        }
    }
    // Takes every free block.
    void fill() const {
        QFile filler(path + "/filler");
        if (filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            const QByteArray block(4096, 'f');
            while (filler.write(block) == block.size()) {
            }
        }
    }
    QString path;
    bool mounted = false;
    QString why;
};

class SaveProcessTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

// Before the lock, two loops of adds on one home lost about a third of their songs.
TEST_F(SaveProcessTest, TwoProgramsAdding200SongsEachLoseNone) {
    const QString home = path("home");
    const qsizetype seeded = listed(home);
    QList<QProcess*> loops;
    for (const char* who : {"A", "B"}) {
        auto* loop = new QProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZORVI_HOME", home);
        environment.insert("ZORVI", kZorvi);
        loop->setProcessEnvironment(environment);
        const QString script = QStringLiteral(
                                   "failed=0; for i in $(seq 1 200); do \"$ZORVI\" add --title "
                                   "\"%1 $i\" --composer C --style Funk --key E --chart '[E7 Z' "
                                   "|| failed=1; done; exit $failed")
                                   .arg(QLatin1String(who));
        loop->start("sh", {"-c", script});
        loops << loop;
    }
    for (QProcess* loop : loops) {
        ASSERT_TRUE(loop->waitForFinished(300000));
        EXPECT_EQ(loop->exitCode(), 0) << loop->readAllStandardError().toStdString();
        delete loop;
    }
    EXPECT_EQ(listed(home), seeded + 400);
}

TEST_F(SaveProcessTest, ASecondProgramWaitsThenSaysTheLibraryIsBusy) {
    const QString home = path("home");
    const qsizetype seeded = listed(home);
    // Another program's hold on the lock, as the kernel sees it.
    const int held = ::open(QFile::encodeName(home + "/Documents/UserSongs.lock").constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const ProcessRun busy = zorvi(home, add("Waiting"));
    EXPECT_EQ(busy.status, 1);
    EXPECT_TRUE(busy.err.contains("LIBRARY_BUSY: ")) << busy.err.toStdString();
    ::close(held);
    EXPECT_EQ(zorvi(home, add("Waiting")).status, 0);
    EXPECT_EQ(listed(home), seeded + 1);
}

// A listing ends its process as soon as its output is out, without freeing the library:
// every title still comes out, and the library is free for the next program at once.
TEST_F(SaveProcessTest, AListingThatEndsAtOnceStillPrintsEveryTitleAndLetsTheLibraryGo) {
    const QString home = path("home");
    const qsizetype seeded = listed(home);
    ASSERT_GT(seeded, 0);
    ASSERT_EQ(zorvi(home, add("Zz Last Of All")).status, 0);
    const ProcessRun list = zorvi(home, {"list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_TRUE(list.out.endsWith("Zz Last Of All\n")) << list.out.toStdString();
    EXPECT_EQ(list.out.count('\n'), seeded + 1);
    const int lock = ::open(QFile::encodeName(home + "/Documents/UserSongs.lock").constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(lock, 0);
    EXPECT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0) << "the listing kept the library's lock";
    ::close(lock);
}

TEST_F(SaveProcessTest, AnUnusableHomeFailsEveryCommand) {
    // The home is a file: no documents folder can be made in it.
    const QString home = path("not-a-folder");
    QFile file(home);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const QStringList& args : {QStringList{"list"}, add("Nowhere"), QStringList{"playlists"},
                                    QStringList{"show", "Nowhere"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ProcessRun run = zorvi(home, args);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains("\nLIBRARY_UNUSABLE: ")) << run.err.toStdString();
    }
}

// The library is under any write buffer, the case where a buffered writer reported
// success and left an empty file: the songs must all survive.
TEST_F(SaveProcessTest, AFullDiskRefusesTheChangeAndKeepsTheLibrary) {
    const SmallDisk disk(path("small"), "512k");
    if (!disk.mounted) {
        GTEST_SKIP() << "mounting a small tmpfs is not allowed here (" << disk.why.toStdString()
                     << "); the injected failures of the library tests cover the full disk";
    }
    const QString home = disk.path + "/home";
    ASSERT_EQ(zorvi(home, add("Before")).status, 0);
    const qsizetype before = listed(home);
    disk.fill();
    for (const QStringList& args :
         {add("After"), QStringList{"trash", "Before"}, QStringList{"playlist", "create", "Gig"},
          QStringList{"set-key", "Before", "G"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ProcessRun run = zorvi(home, args);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains("No space left on device")) << run.err.toStdString();
    }
    QFile::remove(disk.path + "/filler");
    EXPECT_EQ(listed(home), before);
    EXPECT_EQ(zorvi(home, {"list", "--trash"}).out, "");
    EXPECT_EQ(zorvi(home, {"playlists"}).out, "");

    // An export to the full disk leaves no empty file behind either.
    disk.fill();
    const QString out = disk.path + "/song.txt";
    const ProcessRun exported = zorvi(home, {"export", "--format", "link", "Before", "-o", out});
    EXPECT_EQ(exported.status, 1);
    EXPECT_TRUE(exported.err.contains("No space left on device")) << exported.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

// An immutable library file cannot be replaced: the command says so, and the songs
// stay as they were.
TEST_F(SaveProcessTest, AnImmutableLibraryFileFailsTheChange) {
    const QString home = path("home");
    ASSERT_EQ(zorvi(home, add("Kept")).status, 0);
    const qsizetype before = listed(home);
    const QString file = home + "/Documents/UserSongs.plist";
    if (QProcess::execute("chattr", {"+i", file}) != 0) {
        GTEST_SKIP() << "this file system takes no immutable flag";
    }
    const ProcessRun run = zorvi(home, add("Refused"));
    QProcess::execute("chattr", {"-i", file});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("LIBRARY_SAVE_FAILED: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Operation not permitted")) << run.err.toStdString();
    EXPECT_EQ(listed(home), before);
}

// A setting written alone (`zorvi defaults set`) reads the settings file, merges and
// replaces it: without the library's lock, a library commit that landed between its read
// and its rename was undone (its trash, its playlists, its main list).
TEST_F(SaveProcessTest, SettingsWrittenAloneNeverUndoTheLibrarysTrashOrPlaylists) {
    const QString home = path("home");
    const QStringList titles = zorvi(home, {"list"}).out.split('\n', Qt::SkipEmptyParts).mid(0, 20);
    ASSERT_EQ(titles.size(), 20);
    const auto start = [&](const QString& script, const QStringList& args) {
        auto* loop = new QProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZORVI_HOME", home);
        environment.insert("ZORVI", kZorvi);
        loop->setProcessEnvironment(environment);
        loop->start("sh", QStringList{"-c", script, "sh"} + args);
        return loop;
    };
    QProcess* settings = start(
        "failed=0; for i in $(seq 1 300); do \"$ZORVI\" defaults set WRITER_COUNT $((100 + i)) "
        "|| failed=1; done; exit $failed",
        {});
    QProcess* library = start(
        "failed=0; n=0; for title in \"$@\"; do n=$((n + 1)); "
        "\"$ZORVI\" trash \"$title\" || failed=1; "
        "\"$ZORVI\" playlist create \"Gig $n\" || failed=1; done; exit $failed",
        titles);
    for (QProcess* loop : {settings, library}) {
        ASSERT_TRUE(loop->waitForFinished(300000));
        EXPECT_EQ(loop->exitCode(), 0) << loop->readAllStandardError().toStdString();
        delete loop;
    }
    QStringList trashed = zorvi(home, {"list", "--trash"}).out.split('\n', Qt::SkipEmptyParts);
    trashed.sort();
    QStringList expected = titles;
    expected.sort();
    EXPECT_EQ(trashed, expected);
    const QStringList playlists = zorvi(home, {"playlists"}).out.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(playlists.size(), titles.size());
    const QStringList main = zorvi(home, {"list"}).out.split('\n', Qt::SkipEmptyParts);
    for (const QString& title : titles) {
        EXPECT_FALSE(main.contains(title)) << title.toStdString();
    }
    EXPECT_EQ(zorvi(home, {"defaults", "get", "WRITER_COUNT"}).out, "400\n");
}

// Where no whole regular file can be read as the library file or the settings file (a
// folder in its place, a FIFO, a link to a device, a file too large to be one), every
// command that uses it says so and exits 1 at once, and nothing is written over it or
// moved aside: the other file's playlists and songs stay too.
TEST_F(SaveProcessTest, AFileThatCannotBeReadWholeStopsTheCommandsAndIsLeftAlone) {
    struct Kind {
        const char* name;
        std::function<void(const QString&)> make;
        mode_t type;
    };
    const Kind kinds[] = {
        {"a folder", [](const QString& at) { ASSERT_TRUE(QDir().mkpath(at)); }, S_IFDIR},
        {"a FIFO",
         [](const QString& at) { ASSERT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0600), 0); },
         S_IFIFO},
        {"a link to /dev/zero",
         [](const QString& at) { ASSERT_TRUE(QFile::link("/dev/zero", at)); }, S_IFLNK},
        {"a 300 MB file",
         [](const QString& at) {
             QFile file(at);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             ASSERT_TRUE(file.resize(qint64(300) << 20));  // sparse: no disk taken
         },
         S_IFREG},
    };
    int homes = 0;
    for (const char* which : {"Documents/UserSongs.plist", "Settings/defaults.plist"}) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(which) + " is " + kind.name);
            const QString home = path(QStringLiteral("home-%1").arg(++homes));
            ASSERT_EQ(zorvi(home, add("Kept")).status, 0);
            ASSERT_EQ(zorvi(home, {"playlist", "create", "Gig"}).status, 0);
            const QString file = home + "/" + which;
            const QString other =
                home + "/" +
                (QString(which).startsWith("Documents") ? "Settings/defaults.plist"
                                                        : "Documents/UserSongs.plist");
            const QByteArray otherBefore = [&] {
                QFile f(other);
                return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            }();
            ASSERT_TRUE(QFile::remove(file));
            kind.make(file);
            QList<QStringList> commands = {{"list"}, add("Another"), {"playlist", "create", "X"}};
            if (QString(which).startsWith("Settings")) {
                commands.append({"defaults", "set", "PLAYER_TEMPO", "99"});
            }
            for (const QStringList& args : commands) {
                SCOPED_TRACE(args.join(' ').toStdString());
                const ProcessRun run = zorvi(home, args, 20000);
                EXPECT_EQ(run.status, 1);
                EXPECT_TRUE(run.err.contains(file)) << run.err.toStdString();
            }
            struct stat info {};
            ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &info), 0);
            EXPECT_EQ(info.st_mode & S_IFMT, kind.type);
            const QStringList aside =
                QDir(QFileInfo(file).absolutePath())
                    .entryList({QFileInfo(file).fileName() + ".*"},
                               QDir::AllEntries | QDir::Hidden | QDir::System);
            EXPECT_EQ(aside, QStringList()) << aside.join(' ').toStdString();
            QFile f(other);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), otherBefore);
        }
    }
}

// A damaged library file (or settings file) is kept aside, and the command says where,
// exits 1 and does nothing on the empty library; the next command works on it.
TEST_F(SaveProcessTest, ADamagedFileIsKeptAsideAndTheCommandSaysWhere) {
    const QByteArray damaged = "<?xml version=\"1.0\"?><plist><array><dict><key>title";
    struct Case {
        const char* file;
        const char* key;
    };
    for (const Case& c : {Case{"Documents/UserSongs.plist", "LIBRARY_SET_ASIDE: "},
                          Case{"Settings/defaults.plist", "SETTINGS_SET_ASIDE: "}}) {
        SCOPED_TRACE(c.file);
        const QString home = path(QString(c.file).section('/', 0, 0));
        ASSERT_EQ(zorvi(home, add("Kept")).status, 0);
        const QString file = home + "/" + c.file;
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(out.write(damaged), damaged.size());
        }
        const ProcessRun run = zorvi(home, add("After"));
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains(c.key)) << run.err.toStdString();
        const QStringList kept = QDir(QFileInfo(file).absolutePath())
                                     .entryList({QFileInfo(file).fileName() + ".corrupt-*"});
        ASSERT_EQ(kept.size(), 1);
        const QString keptPath = QFileInfo(file).absolutePath() + "/" + kept.first();
        EXPECT_TRUE(run.err.contains(keptPath)) << run.err.toStdString();
        QFile keptFile(keptPath);
        ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(keptFile.readAll(), damaged);
        // Nothing was done on the empty library; the next command works on it.
        EXPECT_FALSE(zorvi(home, {"list"}).out.contains("After"));
        EXPECT_EQ(zorvi(home, add("After")).status, 0);
    }
}

// While a damaged library's copy is kept, a new song of a kept song's title took that
// song's place in its playlist and the key chosen for it (the new "My Tune" played in
// D), and the kept "Old Tune"'s place in the trash: with the copy moved back, Gig was
// empty and "Old Tune" in the list. The new songs take none of the kept ones' entries,
// which stay held and are the old songs' again when the copy is back.
TEST_F(SaveProcessTest, ANewSongOfAKeptSongsTitleTakesNotItsPlaceNorItsKey) {
    const QString home = path("home");
    const QStringList tune = {"add",  "--title", "My Tune", "--composer", "Me",         "--style",
                              "Funk", "--key",   "C",       "--chart",    "[C   |F   ]"};
    const QStringList old = {"add",  "--title", "Old Tune", "--composer", "Me",    "--style",
                             "Funk", "--key",   "G",        "--chart",    "[G   Z"};
    for (const QStringList& args :
         {tune, old, QStringList{"playlist", "create", "Gig"},
          QStringList{"playlist", "add", "Gig", "My Tune"}, QStringList{"set-key", "My Tune", "D"},
          QStringList{"set-key", "My Tune", "A", "--playlist", "Gig"},
          QStringList{"trash", "Old Tune"}}) {
        const ProcessRun run = zorvi(home, args);
        ASSERT_EQ(run.status, 0) << args.join(' ').toStdString() << ": " << run.err.toStdString();
    }
    const QString file = home + "/Documents/UserSongs.plist";
    const QByteArray whole = [&] {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }();
    const auto write = [&](const QByteArray& bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
    };
    write("<?xml version=\"1.0\"?><plist><array><dict><key>title");
    (void)zorvi(home, {"list"});  // sets the damaged file aside
    for (const QString& title : {QString("My Tune"), QString("Old Tune")}) {
        const ProcessRun added =
            zorvi(home, {"add", "--title", title, "--composer", "Someone Else", "--style", "Rock",
                         "--key", "E", "--chart", "[E   |A   ]"});
        ASSERT_EQ(added.status, 0) << added.err.toStdString();
    }
    const auto stored = [&](const char* key) { return zorvi(home, {"defaults", "get", key}).out; };
    EXPECT_EQ(zorvi(home, {"list", "--playlist", "Gig"}).out, QString());
    EXPECT_EQ(zorvi(home, {"list", "--trash"}).out, QString());
    EXPECT_FALSE(stored("TRANSPOSED_SONG_TITLES").contains("My Tune"));
    EXPECT_FALSE(stored("PLAYLISTS_TRANSPOSITIONS").contains("My Tune"));
    // The new song goes into the playlist as itself, in its own key.
    ASSERT_EQ(zorvi(home, {"playlist", "add", "Gig", "Old Tune"}).status, 0);
    EXPECT_EQ(zorvi(home, {"list", "--playlist", "Gig"}).out, QString("Old Tune\n"));
    EXPECT_FALSE(stored("PLAYLISTS_TRANSPOSITIONS").contains("My Tune"));

    // The copy moved back (repaired): the old songs find their places and keys again.
    const QStringList kept = QDir(home + "/Documents").entryList({"UserSongs.plist.corrupt-*"});
    ASSERT_EQ(kept.size(), 1);
    ASSERT_TRUE(QFile::remove(home + "/Documents/" + kept.first()));
    write(whole);
    EXPECT_EQ(zorvi(home, {"list", "--playlist", "Gig"}).out, QString("My Tune\n"));
    EXPECT_EQ(zorvi(home, {"list", "--trash"}).out, QString("Old Tune\n"));
    EXPECT_TRUE(zorvi(home, {"list"}).out.contains("My Tune\n"));
    ASSERT_EQ(zorvi(home, {"playlist", "create", "Later"}).status, 0);  // a save
    EXPECT_EQ(zorvi(home, {"list", "--playlist", "Gig"}).out, QString("My Tune\n"));
    EXPECT_EQ(zorvi(home, {"list", "--trash"}).out, QString("Old Tune\n"));
    EXPECT_TRUE(stored("TRANSPOSED_SONG_TITLES").contains("My Tune"));
    EXPECT_TRUE(stored("PLAYLISTS_TRANSPOSITIONS").contains("My Tune"));
}

// A record the load cannot make a song of is left out of the library, and the next save
// drops it: the command says where its copy is, once, and still runs.
TEST_F(SaveProcessTest, RecordsTheLoadLeftOutAreNamedWithTheirCopy) {
    const QString home = path("home");
    ASSERT_EQ(zorvi(home, add("Kept")).status, 0);
    const QString file = home + "/Documents/UserSongs.plist";
    QFile library(file);
    ASSERT_TRUE(library.open(QIODevice::ReadOnly));
    QByteArray bytes = library.readAll();
    library.close();
    const qsizetype array = bytes.indexOf("<array>");
    ASSERT_GE(array, 0);
    bytes.insert(array + 7, "<string>not a song</string>");
    ASSERT_TRUE(library.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(library.write(bytes), bytes.size());
    library.close();

    const ProcessRun run = zorvi(home, add("After"));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList kept = QDir(home + "/Documents").entryList({"UserSongs.plist.rejected-*"});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(run.err.contains(
        "\nLIBRARY_RECORDS_KEPT: 1 song record(s) of the library file could not be loaded. They "
        "are left out of the library and were kept as " +
        home + "/Documents/" + kept.first() + ".\n"))
        << run.err.toStdString();
    const ProcessRun list = zorvi(home, {"list"});
    EXPECT_TRUE(list.out.contains("\nAfter\n") && list.out.contains("\nKept\n"));
    EXPECT_FALSE(list.err.contains("LIBRARY_RECORDS_KEPT")) << list.err.toStdString();
}

// A save replaces the file a symbolic link leads to, and keeps the link; the new file
// keeps the old one's permissions.
TEST_F(SaveProcessTest, ASaveKeepsSymbolicLinksAndPermissions) {
    const QString home = path("home");
    ASSERT_EQ(zorvi(home, add("First")).status, 0);
    ASSERT_EQ(zorvi(home, {"playlist", "create", "Gig"}).status, 0);
    const QString library = home + "/Documents/UserSongs.plist";
    const QString settings = home + "/Settings/defaults.plist";
    ASSERT_TRUE(QDir().mkpath(path("elsewhere")));
    const QString realLibrary = path("elsewhere/songs.plist");
    const QString realSettings = path("elsewhere/settings.plist");
    ASSERT_TRUE(QFile::rename(library, realLibrary));
    ASSERT_TRUE(QFile::rename(settings, realSettings));
    // One link relative to its folder, one absolute.
    ASSERT_EQ(::symlink("../../elsewhere/songs.plist", QFile::encodeName(library).constData()), 0);
    ASSERT_TRUE(QFile::link(realSettings, settings));
    ASSERT_EQ(::chmod(QFile::encodeName(realLibrary).constData(), 0600), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(realSettings).constData(), 0640), 0);

    ASSERT_EQ(zorvi(home, add("Second")).status, 0);
    ASSERT_EQ(zorvi(home, {"playlist", "add", "Gig", "Second"}).status, 0);

    for (const auto& [link, real, mode] :
         {std::tuple{library, realLibrary, 0600}, std::tuple{settings, realSettings, 0640}}) {
        SCOPED_TRACE(link.toStdString());
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), QFileInfo(real).absoluteFilePath());
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(link).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, static_cast<mode_t>(mode));
    }
    QFile songs(realLibrary);
    ASSERT_TRUE(songs.open(QIODevice::ReadOnly));
    EXPECT_TRUE(songs.readAll().contains("Second"));
    EXPECT_EQ(zorvi(home, {"list", "--playlist", "Gig"}).out, "Second\n");
    EXPECT_TRUE(QDir(path("elsewhere")).entryList(QDir::Files | QDir::Hidden).size() == 2);
}

TEST_F(SaveProcessTest, AnExportNeverReplacesADeviceOrAFifo) {
    const QString home = path("home");
    ASSERT_EQ(zorvi(home, add("Song")).status, 0);
    QStringList targets;
    const QString fifo = path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    targets << fifo;
    const QString device = path("null-device");  // our own node, never a real device
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        targets << device;
    }
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        const ProcessRun run = zorvi(home, {"export", "--format", "link", "Song", "-o", target});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.startsWith("EXPORT_WRITE_FAILED: ")) << run.err.toStdString();
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
        EXPECT_FALSE(S_ISREG(info.st_mode));
    }
}

}  // namespace
