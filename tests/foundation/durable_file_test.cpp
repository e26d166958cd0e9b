#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "foundation/durable_file.h"
#include "foundation/guarded_open.h"

namespace {

using foundation::DurableStep;

class DurableFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void TearDown() override { foundation::setDurableFailureHook({}); }
    QString path(const QString& name = QStringLiteral("UserSongs.plist")) const {
        return m_dir.filePath(name);
    }
    static QByteArray bytesOf(const QString& file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }
    QStringList entries() const {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    QTemporaryDir m_dir;
};

TEST_F(DurableFileTest, ReplacesTheFileAndLeavesNothingElse) {
    ASSERT_TRUE(foundation::writeFileDurably(path(), "old").ok());
    ASSERT_TRUE(foundation::writeFileDurably(path(), "new contents").ok());
    EXPECT_EQ(bytesOf(path()), "new contents");
    EXPECT_EQ(entries(), QStringList{"UserSongs.plist"});

    // A folder that is not there is not made: the caller chose the path.
    const QString nested = m_dir.filePath("Documents/out.txt");
    EXPECT_FALSE(foundation::writeFileDurably(nested, "x").ok());
    EXPECT_FALSE(QDir(m_dir.filePath("Documents")).exists());
}

// Every step that comes before the rename keeps the old file whole, and the error
// carries the system's own text.
TEST_F(DurableFileTest, AFailedStepKeepsTheOldFile) {
    const QByteArray big(64 * 1024, 'z');  // more than one write buffer
    for (const DurableStep failing :
         {DurableStep::Open, DurableStep::Write, DurableStep::Sync, DurableStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        ASSERT_TRUE(foundation::writeFileDurably(path(), "old").ok());
        foundation::setDurableFailureHook(
            [failing](DurableStep step, const QString&) { return step == failing ? ENOSPC : 0; });
        for (const QByteArray& bytes : {QByteArray("tiny"), big}) {
            const foundation::Status status = foundation::writeFileDurably(path(), bytes);
            ASSERT_FALSE(status.ok());
            EXPECT_EQ(status.error().key, "error.file.unwritable");
            EXPECT_TRUE(status.error().detail.contains("No space left on device"))
                << status.error().detail.toStdString();
            EXPECT_TRUE(status.error().detail.startsWith(path()));
        }
        foundation::setDurableFailureHook({});
        EXPECT_EQ(bytesOf(path()), "old");
        EXPECT_EQ(entries(), QStringList{"UserSongs.plist"});
    }
}

TEST_F(DurableFileTest, AFileDroppedBeforeItsCommitLeavesNoTrace) {
    ASSERT_TRUE(foundation::writeFileDurably(path(), "old").ok());
    {
        foundation::Result<foundation::DurableFile> file = foundation::DurableFile::create(path());
        ASSERT_TRUE(file.ok());
        ASSERT_TRUE(file->write("half").ok());
        EXPECT_TRUE(QFile::exists(file->temporaryPath()));
    }
    EXPECT_EQ(bytesOf(path()), "old");
    EXPECT_EQ(entries(), QStringList{"UserSongs.plist"});
}

TEST_F(DurableFileTest, RefusesToReplaceWhatIsNotARegularFile) {
    const QString fifo = path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = path("folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList targets{fifo, folder};
    // A device node of our own (the null device), so a fault could never hit a real one.
    const QString device = path("null-device");
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        targets << device;
    } else {
        std::printf("mknod is not allowed here: the device case is left out\n");
    }
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        const foundation::Status status = foundation::writeFileDurably(target, "bytes");
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().key, "error.file.not_regular");
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
        EXPECT_FALSE(S_ISREG(info.st_mode));
    }
    // A symbolic link to a device is the device.
    if (targets.contains(device)) {
        const QString link = path("link");
        ASSERT_EQ(
            ::symlink(QFile::encodeName(device).constData(), QFile::encodeName(link).constData()),
            0);
        EXPECT_FALSE(foundation::writeFileDurably(link, "bytes").ok());
    }
}

TEST_F(DurableFileTest, AFailedFolderSyncIsReported) {
    foundation::setDurableFailureHook(
        [](DurableStep step, const QString&) { return step == DurableStep::SyncFolder ? EIO : 0; });
    const foundation::Status status = foundation::writeFileDurably(path(), "bytes");
    ASSERT_FALSE(status.ok());
    EXPECT_TRUE(status.error().detail.contains("Input/output error"));
}

// The real thing: a small file system that fills up. The file is under any write
// buffer, the case where a buffered writer learns of the failure only at its close.
TEST_F(DurableFileTest, AFullFileSystemKeepsTheOldFile) {
    const QString mountPoint = path("small");
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "mounting a small tmpfs is not allowed here (" << std::strerror(errno)
                     << "): the full-disk case runs only through the failure hook";
    }
    struct Unmount {
        QByteArray point;
        ~Unmount() { ::umount2(point.constData(), MNT_DETACH); }
    } const unmountAtEnd{QFile::encodeName(mountPoint)};
    const QString target = mountPoint + "/UserSongs.plist";
    ASSERT_TRUE(foundation::writeFileDurably(target, QByteArray(3000, 'a')).ok());
    {
        QFile filler(mountPoint + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
    }
    const foundation::Status status = foundation::writeFileDurably(target, QByteArray(9000, 'b'));
    EXPECT_FALSE(status.ok());
    if (!status.ok()) {
        EXPECT_TRUE(status.error().detail.contains("No space left on device"))
            << status.error().detail.toStdString();
    }
    EXPECT_EQ(bytesOf(target), QByteArray(3000, 'a'));
    QStringList left = QDir(mountPoint).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{"UserSongs.plist", "filler"}));
}

// The stores read their files whole or not at all: a device, a FIFO or a folder is never
// waited on nor read, a file past the bound is refused, and a failed or short read is an
// error, never a part of the file.
TEST_F(DurableFileTest, AStoreFileIsReadWholeOrNotAtAll) {
    ASSERT_TRUE(foundation::writeFileDurably(path("whole"), "0123456789").ok());
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero")));
    ASSERT_TRUE(QDir().mkpath(path("folder")));
    ASSERT_TRUE(QFile::link(path("whole"), path("link")));
    struct Case {
        const char* name;
        qint64 limit;
        foundation::DurableFailureHook hook;
        const char* key;  // none: read whole
    };
    const Case cases[] = {
        {"whole", 10, {}, nullptr},
        {"link", 10, {}, nullptr},
        {"whole", 9, {}, "error.file.too_large"},
        {"pipe", 1 << 20, {}, "error.file.not_regular"},
        {"zero", 1 << 20, {}, "error.file.not_regular"},
        {"folder", 1 << 20, {}, "error.file.not_regular"},
        {"whole", 10,
         [](DurableStep step, const QString&) { return step == DurableStep::Read ? EIO : 0; },
         "error.file.unreadable"},
        {"whole", 10,
         [this](DurableStep, const QString&) {
             ::truncate(QFile::encodeName(path("whole")).constData(), 4);
             return 0;
         },
         "error.file.unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + (c.key ? c.key : "whole"));
        ASSERT_TRUE(foundation::writeFileDurably(path("whole"), "0123456789").ok());
        foundation::setDurableFailureHook(c.hook);
        const auto read = foundation::readRegularFile(path(c.name), c.limit);
        foundation::setDurableFailureHook({});
        if (c.key == nullptr) {
            ASSERT_TRUE(read.ok()) << read.error().detail.toStdString();
            EXPECT_EQ(read->value_or("<none>"), "0123456789");
        } else {
            ASSERT_FALSE(read.ok());
            EXPECT_EQ(read.error().key, c.key);
            EXPECT_TRUE(read.error().detail.startsWith(path(c.name) + ": "))
                << read.error().detail.toStdString();
        }
    }
    const auto missing = foundation::readRegularFile(path("missing"));
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(missing->has_value());
}

// A file written over another takes its permissions but never set-user-id,
// set-group-id or sticky: an export over a program's file cannot hand out its owner's
// rights. Both writers, the plain and the guarded one.
TEST_F(DurableFileTest, AReplacedFileNeverTakesSetIdBits) {
    struct Case {
        mode_t old;
        mode_t kept;
    };
    const Case cases[] = {{04755, 0755}, {02755, 0755}, {06711, 0711}, {01644, 0644}, {0640, 0640}};
    for (const bool guarded : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1 %2").arg(guarded).arg(c.old, 0, 8).toStdString());
            const QString file = path("program");
            ASSERT_TRUE(foundation::writeFileDurably(file, "#!/bin/sh").ok());
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.old), 0);
            ASSERT_TRUE(
                foundation::writeFileDurably(
                    file, "song", guarded ? foundation::Links::Guarded : foundation::Links::Follow)
                    .ok());
            struct stat info {};
            ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, c.kept);
        }
    }
}

// A file another user put where the program writes (mode 0777, say) hands on neither
// its owner nor its mode: the new file is the writer's, with the writer's mode. It kept
// the other user as owner and stayed writable by everyone. Root alone can make a file of
// another user; the check of the mode runs for everyone on a file of their own.
TEST_F(DurableFileTest, AFileWrittenOverAnotherUsersIsTheWriters) {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    for (const bool guarded : {false, true}) {
        SCOPED_TRACE(guarded ? "guarded" : "own folders");
        const QString file = path(guarded ? "planted-export" : "planted");
        ASSERT_TRUE(foundation::writeFileDurably(file, "planted").ok());
        const QByteArray name = QFile::encodeName(file);
        ASSERT_EQ(::chmod(name.constData(), 0777), 0);
        const bool otherUser = ::geteuid() == 0 && ::chown(name.constData(), 4242, 4242) == 0;
        ASSERT_TRUE(
            foundation::writeFileDurably(
                file, "mine", guarded ? foundation::Links::Guarded : foundation::Links::Follow)
                .ok());
        struct stat info {};
        ASSERT_EQ(::stat(name.constData(), &info), 0);
        EXPECT_EQ(info.st_uid, ::geteuid());
        if (otherUser) {
            EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask);
        } else {
            EXPECT_EQ(info.st_mode & 07777, 0777u);  // the writer's own file keeps its mode
        }
        EXPECT_EQ(bytesOf(file), "mine");
    }
}

// The one guarded open never waits on what is no regular file nor reads past its bound,
// and follows a link only where the guarded write would: for reading, for a lock file
// (read and write, made when missing) and for a new file.
TEST_F(DurableFileTest, TheGuardedOpenRefusesWhatNoStoreShouldRead) {
    ASSERT_TRUE(foundation::writeFileDurably(path("whole"), "0123456789").ok());
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero")));
    ASSERT_TRUE(QDir().mkpath(path("folder")));
    ASSERT_TRUE(QFile::link(path("whole"), path("own-link")));
    ASSERT_TRUE(QFile::link(path("nowhere"), path("dangling")));
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_TRUE(QFile::link(path("whole"), path("their-link")));
        ASSERT_EQ(::lchown(QFile::encodeName(path("their-link")).constData(), 4242, 4242), 0);
    }
    using foundation::OpenFor;
    struct Case {
        const char* name;
        OpenFor purpose;
        const char* key;  // none: opened
    };
    const Case cases[] = {
        {"whole", OpenFor::Reading, nullptr},
        {"own-link", OpenFor::Reading, nullptr},
        {"pipe", OpenFor::Reading, "error.file.not_regular"},
        {"zero", OpenFor::Reading, "error.file.not_regular"},
        {"folder", OpenFor::Reading, "error.file.not_regular"},
        {"dangling", OpenFor::Reading, "error.file.unreadable"},
        {"their-link", OpenFor::Reading, "error.file.shared_link"},
        {"whole", OpenFor::Locking, nullptr},
        {"made-lock", OpenFor::Locking, nullptr},
        {"pipe", OpenFor::Locking, "error.file.not_regular"},
        {"zero", OpenFor::Locking, "error.file.not_regular"},
        {"their-link", OpenFor::Locking, "error.file.shared_link"},
        {"new", OpenFor::Creating, nullptr},
        {"whole", OpenFor::Creating, "error.file.unwritable"},
        {"pipe", OpenFor::Creating, "error.file.not_regular"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(static_cast<int>(c.purpose)));
        if (QString(c.name) == "their-link" && !root) {
            continue;  // only root can give a link to another user
        }
        const auto opened = foundation::openGuarded(path(c.name), c.purpose, 10);
        if (c.key == nullptr) {
            ASSERT_TRUE(opened.ok()) << opened.error().detail.toStdString();
            ASSERT_TRUE(opened->has_value());
            EXPECT_TRUE(S_ISREG((*opened)->info().st_mode));
        } else {
            ASSERT_FALSE(opened.ok());
            EXPECT_EQ(opened.error().key, c.key) << opened.error().detail.toStdString();
            EXPECT_TRUE(opened.error().detail.contains(path(c.name)))
                << opened.error().detail.toStdString();
        }
    }
    // Past the bound, and nothing there.
    const auto large = foundation::openGuarded(path("whole"), OpenFor::Reading, 9);
    ASSERT_FALSE(large.ok());
    EXPECT_EQ(large.error().key, "error.file.too_large");
    const auto missing = foundation::openGuarded(path("missing"), OpenFor::Reading, 10);
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(missing->has_value());
    EXPECT_TRUE(QFileInfo(path("whole")).isFile());
    EXPECT_TRUE(QFileInfo(path("pipe")).exists());
}

// A replaced file keeps its permissions, and a symbolic link stays one, leading to the
// new file.
TEST_F(DurableFileTest, AReplacedFileKeepsItsModeAndItsLink) {
    ASSERT_TRUE(QDir().mkpath(path("real")));
    ASSERT_TRUE(foundation::writeFileDurably(path("real/file"), "old").ok());
    ASSERT_EQ(::chmod(QFile::encodeName(path("real/file")).constData(), 0600), 0);
    ASSERT_EQ(::symlink("real/file", QFile::encodeName(path("link")).constData()), 0);
    ASSERT_TRUE(foundation::writeFileDurably(path("link"), "new").ok());
    EXPECT_TRUE(QFileInfo(path("link")).isSymLink());
    EXPECT_EQ(bytesOf(path("real/file")), "new");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path("real/file")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(QDir(path("real")).entryList(QDir::Files | QDir::Hidden), QStringList{"file"});
    // A link that leads nowhere yet: the file it names is made.
    ASSERT_EQ(::symlink("real/later", QFile::encodeName(path("dangling")).constData()), 0);
    ASSERT_TRUE(foundation::writeFileDurably(path("dangling"), "made").ok());
    EXPECT_TRUE(QFileInfo(path("dangling")).isSymLink());
    EXPECT_EQ(bytesOf(path("real/later")), "made");
}

// An export to a chosen path follows a link only where nobody else can have planted
// it: another user's link in a sticky shared folder (as /tmp) leading to a private file
// of ours is refused, the file and the link stay as they were; the same link in a folder
// of our own is followed. As root the link is planted by another user, as the attack
// comes; any user checks the sticky folder.
TEST_F(DurableFileTest, AnExportFollowsNoLinkPlantedInASharedFolder) {
    ASSERT_TRUE(QDir().mkpath(path("shared")));
    ASSERT_TRUE(QDir().mkpath(path("own")));
    ASSERT_EQ(::chmod(QFile::encodeName(path("shared")).constData(), 01777), 0);
    ASSERT_TRUE(foundation::writeFileDurably(path("private"), "secret").ok());
    ASSERT_EQ(::chmod(QFile::encodeName(path("private")).constData(), 0600), 0);
    const QByteArray victim = QFile::encodeName(path("private"));
    ASSERT_EQ(::symlink(victim.constData(), QFile::encodeName(path("shared/out")).constData()), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::lchown(QFile::encodeName(path("shared/out")).constData(), 65534, 65534), 0);
    }
    // A link to that link from a folder of our own is refused too: the chain passes it.
    ASSERT_EQ(::symlink(QFile::encodeName(path("shared/out")).constData(),
                        QFile::encodeName(path("own/via")).constData()),
              0);
    for (const char* target : {"shared/out", "own/via"}) {
        SCOPED_TRACE(target);
        const foundation::Status written =
            foundation::writeFileDurably(path(target), "export", foundation::Links::Guarded);
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().key, "error.file.shared_link");
        EXPECT_TRUE(written.error().detail.contains(path("shared/out")))
            << written.error().detail.toStdString();
        const foundation::Status copied =
            foundation::copyFileDurably(path("own/via"), path(target), foundation::Links::Guarded);
        EXPECT_FALSE(copied.ok());
        EXPECT_EQ(bytesOf(path("private")), "secret");
        EXPECT_TRUE(QFileInfo(path("shared/out")).isSymLink());
    }
    struct stat info {};
    ASSERT_EQ(::stat(victim.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_TRUE(QDir(path("shared"))
                    .entryList(QDir::Files | QDir::Hidden | QDir::System)
                    .filter(QStringLiteral(".tmp-"))
                    .isEmpty());

    // A link of our own in our own folder leads the export as before, and a plain file
    // in the shared folder is written.
    ASSERT_EQ(::symlink(victim.constData(), QFile::encodeName(path("own/mine")).constData()), 0);
    EXPECT_TRUE(
        foundation::writeFileDurably(path("own/mine"), "mine", foundation::Links::Guarded).ok());
    EXPECT_EQ(bytesOf(path("private")), "mine");
    EXPECT_TRUE(
        foundation::writeFileDurably(path("shared/new"), "new", foundation::Links::Guarded).ok());
    EXPECT_EQ(bytesOf(path("shared/new")), "new");
    // The program's own files follow their links wherever they stand.
    EXPECT_TRUE(foundation::writeFileDurably(path("shared/out"), "own").ok());
    EXPECT_EQ(bytesOf(path("private")), "own");
}

}  // namespace
