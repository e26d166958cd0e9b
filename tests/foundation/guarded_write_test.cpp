#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <vector>

#include "foundation/durable_file.h"

// An export to a path the user chose never replaces a file through a link someone else
// put on the way: in a folder others can write to, in a sticky folder, as the folder of
// the path, or planted while the write runs. As root the links are planted by "nobody",
// as the attack comes (the victim is a 0600 file of root's); as any other user by the
// user, which the folder rules refuse just the same.
namespace {

using foundation::DurableStep;

constexpr uid_t kNobody = 65534;

class GuardedWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        // Others must reach the tree to plant in it.
        ASSERT_EQ(::chmod(QFile::encodeName(m_root.path()).constData(), 0755), 0);
        ASSERT_TRUE(QDir().mkpath(at("private")));
        ASSERT_EQ(::chmod(QFile::encodeName(at("private")).constData(), 0700), 0);
        ASSERT_TRUE(foundation::writeFileDurably(at("private/t.conf"), "secret").ok());
        ASSERT_EQ(::chmod(QFile::encodeName(at("private/t.conf")).constData(), 0600), 0);
        folder("ww", 0777);
        folder("shared", 01777);
        folder("group", 0775);
        folder("own", 0755);
        folder("owngroup", 0775);
        // As root, the group folder belongs to a group with other members; any other
        // user's stays theirs, and ownGroupAlone() tells what to expect of it.
        if (root()) {
            ASSERT_EQ(::chown(QFile::encodeName(at("group")).constData(), uid_t(-1), kNobody), 0);
        }
    }
    void TearDown() override { foundation::setDurableFailureHook({}); }

    QString at(const QString& name) const { return m_root.filePath(name); }
    void folder(const QString& name, mode_t mode) const {
        ASSERT_TRUE(QDir().mkpath(at(name)));
        ASSERT_EQ(::chmod(QFile::encodeName(at(name)).constData(), mode), 0);
    }
    static bool root() { return ::geteuid() == 0; }
    // Whether the user's primary group has nobody else in it, as the user and group
    // databases list them (`getent`): the private group many systems give each user.
    static bool ownGroupAlone() {
        const auto lines = [](const QStringList& arguments) {
            QProcess getent;
            getent.start(QStringLiteral("getent"), arguments);
            getent.waitForFinished(10000);
            return QString::fromLocal8Bit(getent.readAllStandardOutput()).split('\n');
        };
        const QString gid = QString::number(::getegid());
        const QString uid = QString::number(::geteuid());
        QString name;
        for (const QString& user : lines({"passwd"})) {
            const QStringList fields = user.split(':');
            if (fields.size() < 4) {
                continue;
            }
            if (fields[2] == uid) {
                name = fields[0];
            } else if (fields[3] == gid) {
                return false;  // another user's primary group
            }
        }
        const QStringList group = lines({"group", gid}).value(0).split(':');
        const QStringList members = group.value(3).split(',', Qt::SkipEmptyParts);
        return std::all_of(members.cbegin(), members.cend(),
                           [&](const QString& member) { return member == name; });
    }

    // Runs `command` as another user where this process may (as root), else as itself.
    static void asOther(const QStringList& command) {
        QProcess process;
        if (root()) {
            process.start(
                QStringLiteral("setpriv"),
                QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--"} + command);
        } else {
            process.start(command.first(), command.mid(1));
        }
        ASSERT_TRUE(process.waitForFinished(10000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }
    void plantLink(const QString& target, const QString& link) const {
        asOther({QStringLiteral("ln"), QStringLiteral("-sfn"), target, at(link)});
        if (root()) {
            struct stat info {};
            ASSERT_EQ(::lstat(QFile::encodeName(at(link)).constData(), &info), 0);
            ASSERT_EQ(info.st_uid, kNobody);
        }
    }
    void ownLink(const QString& target, const QString& link) const {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                            QFile::encodeName(at(link)).constData()),
                  0);
    }

    QByteArray bytesOf(const QString& name) const {
        QFile in(at(name));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }
    void expectVictimWhole() const {
        EXPECT_EQ(bytesOf("private/t.conf"), "secret");
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(at("private/t.conf")).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        EXPECT_EQ(QDir(at("private")).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{"t.conf"});
    }

    QTemporaryDir m_root{QStringLiteral("/tmp/zorvi-guarded-XXXXXX")};
};

// Each form of a planted link is refused by both writers, the victim stays whole and
// no temporary file is left where the write looked.
TEST_F(GuardedWriteTest, ALinkOthersCouldPlantIsNotFollowed) {
    plantLink(at("private/t.conf"), "ww/out");
    plantLink(at("private"), "ww/dirlink");
    plantLink(at("private"), "shared/dirlink");
    plantLink(at("private/t.conf"), "shared/out");
    ownLink(at("private/t.conf"), "group/out");   // ours, but in a folder the group writes
    ownLink(at("ww/out"), "own/via");             // a chain through a planted link
    ownLink(at("shared/dirlink"), "own/viadir");  // and through a planted folder link
    struct Case {
        const char* target;
        const char* refused;  // the link named in the error
    };
    const Case cases[] = {
        {"ww/out", "ww/out"},
        {"ww/dirlink/t.conf", "ww/dirlink"},
        {"shared/dirlink/t.conf", "shared/dirlink"},
        {"shared/out", "shared/out"},
        {"own/via", "ww/out"},
        {"own/viadir/t.conf", "shared/dirlink"},
        {"own/../ww/dirlink/t.conf", "ww/dirlink"},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    if (root() || !ownGroupAlone()) {
        all.push_back({"group/out", "group/out"});
    }
    ASSERT_TRUE(foundation::writeFileDurably(at("own/source"), "export").ok());
    for (const Case& c : all) {
        SCOPED_TRACE(c.target);
        const foundation::Status written =
            foundation::writeFileDurably(at(c.target), "export", foundation::Links::Guarded);
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().key, "error.file.shared_link");
        EXPECT_TRUE(written.error().detail.startsWith(at(c.refused) + ": "))
            << written.error().detail.toStdString();
        const foundation::Status copied =
            foundation::copyFileDurably(at("own/source"), at(c.target), foundation::Links::Guarded);
        ASSERT_FALSE(copied.ok());
        EXPECT_EQ(copied.error().key, "error.file.shared_link");
        expectVictimWhole();
        EXPECT_TRUE(QFileInfo(at(c.refused)).isSymLink());
    }
    for (const char* shared : {"ww", "shared", "group"}) {
        EXPECT_TRUE(QDir(at(shared))
                        .entryList(QDir::Files | QDir::Hidden | QDir::System)
                        .filter(QStringLiteral(".tmp-"))
                        .isEmpty())
            << shared;
    }
}

// What users rely on still works: a file of theirs in a shared folder, a new file in a
// sticky one, links of their own in folders only they write (to a file, to a folder, a
// chain of them, one that leads nowhere yet), ".." after a link as the system reads it.
TEST_F(GuardedWriteTest, OwnLinksInOwnFoldersAreFollowed) {
    ASSERT_TRUE(foundation::writeFileDurably(at("ww/mine"), "old").ok());
    ASSERT_TRUE(QDir().mkpath(at("own/real/deep")));
    ownLink(at("private/t.conf"), "own/file");
    ownLink(QStringLiteral("real"), "own/dir");  // relative
    ownLink(at("own/dir"), "own/chain");
    ownLink(QStringLiteral("real/later"), "own/dangling");
    struct Case {
        const char* target;
        const char* lands;  // where the bytes end up
    };
    const Case cases[] = {
        {"ww/mine", "ww/mine"},
        {"shared/new", "shared/new"},
        {"own/file", "private/t.conf"},
        {"own/dir/out", "own/real/out"},
        {"own/chain/deep/out", "own/real/deep/out"},
        {"own/dangling", "own/real/later"},
        {"own/dir/deep/../up", "own/real/up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const foundation::Status written =
            foundation::writeFileDurably(at(c.target), c.target, foundation::Links::Guarded);
        ASSERT_TRUE(written.ok()) << written.error().detail.toStdString();
        EXPECT_EQ(bytesOf(c.lands), c.target);
    }
    EXPECT_TRUE(QFileInfo(at("own/file")).isSymLink());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(at("private/t.conf")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);  // the replaced file keeps its mode

    // A relative path is walked from the working folder.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(at("own")));
    EXPECT_TRUE(foundation::writeFileDurably("dir/relative", "r", foundation::Links::Guarded).ok());
    QDir::setCurrent(before);
    EXPECT_EQ(bytesOf("own/real/relative"), "r");

    // A folder, a missing folder and a device are refused as before.
    EXPECT_EQ(
        foundation::writeFileDurably(at("own/dir"), "x", foundation::Links::Guarded).error().key,
        "error.file.not_regular");
    EXPECT_EQ(
        foundation::writeFileDurably(at("own/none/x"), "x", foundation::Links::Guarded).error().key,
        "error.file.unwritable");
    EXPECT_EQ(
        foundation::writeFileDurably("/dev/null", "x", foundation::Links::Guarded).error().key,
        "error.file.not_regular");
}

// With umask 002 and a group of their own (the default of several systems) a user's
// folders are group-writable: a link there is theirs alone as long as the group has no
// other member. A folder of a group with others stays refused, with the folder and the
// reason in the message.
TEST_F(GuardedWriteTest, AFolderOfTheUsersOwnGroupIsTrusted) {
    ownLink(at("private/t.conf"), "owngroup/out");
    const foundation::Status written =
        foundation::writeFileDurably(at("owngroup/out"), "export", foundation::Links::Guarded);
    if (ownGroupAlone()) {
        ASSERT_TRUE(written.ok()) << written.error().detail.toStdString();
        EXPECT_EQ(bytesOf("private/t.conf"), "export");
    } else {
        ASSERT_FALSE(written.ok());
        EXPECT_TRUE(
            written.error().detail.contains(at("owngroup") + " can be written by the group"))
            << written.error().detail.toStdString();
    }
    if (root()) {
        ownLink(at("private/t.conf"), "group/out");
        const foundation::Status refused =
            foundation::writeFileDurably(at("group/out"), "x", foundation::Links::Guarded);
        ASSERT_FALSE(refused.ok());
        const QString expected =
            at("group/out") + ": a symbolic link, not followed: its folder " + at("group") +
            " can be written by the group nogroup, which is not the user's own group without "
            "other members";
        EXPECT_EQ(refused.error().detail.toStdString(), expected.toStdString());
    }
}

// A link planted between the steps of one write: the folder swapped for a link to the
// private folder after the walk, or a link put at the name before the rename. The write
// stays in the folder it walked to and never replaces what a new link names.
TEST_F(GuardedWriteTest, ALinkPlantedWhileTheWriteRunsLeadsItNowhere) {
    struct Case {
        const char* name;
        DurableStep when;
        const char* target;
        std::function<void()> plant;
    };
    asOther({QStringLiteral("mkdir"), at("ww/sub")});
    const Case cases[] = {
        {"folder swapped before the temporary file", DurableStep::Open, "ww/sub/t.conf",
         [&] {
             asOther({QStringLiteral("mv"), at("ww/sub"), at("ww/sub.old")});
             plantLink(at("private"), "ww/sub");
         }},
        {"link at the name before the rename", DurableStep::Rename, "ww/out",
         [&] { plantLink(at("private/t.conf"), "ww/out"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool planted = false;
        foundation::setDurableFailureHook([&](DurableStep step, const QString&) {
            if (step == c.when && !planted) {
                planted = true;
                c.plant();
            }
            return 0;
        });
        const foundation::Status written =
            foundation::writeFileDurably(at(c.target), "export", foundation::Links::Guarded);
        foundation::setDurableFailureHook({});
        EXPECT_TRUE(planted);
        expectVictimWhole();
        if (c.when == DurableStep::Rename) {
            ASSERT_FALSE(written.ok());
            EXPECT_EQ(written.error().key, "error.file.shared_link");
            EXPECT_TRUE(QFileInfo(at("ww/out")).isSymLink());
        } else {
            // The file lands in the folder the walk held open, wherever it went.
            ASSERT_TRUE(written.ok()) << written.error().detail.toStdString();
            EXPECT_EQ(bytesOf("ww/sub.old/t.conf"), "export");
        }
    }
}

// A failure after the rename is no failure to write: the new file is in place and the
// error says the disk did not confirm it, for the program's own files and exports alike.
TEST_F(GuardedWriteTest, AFailedSyncAfterTheRenameIsUnconfirmed) {
    for (const foundation::Links links : {foundation::Links::Follow, foundation::Links::Guarded}) {
        SCOPED_TRACE(static_cast<int>(links));
        ASSERT_TRUE(foundation::writeFileDurably(at("own/out"), "old").ok());
        foundation::setDurableFailureHook([](DurableStep step, const QString&) {
            return step == DurableStep::SyncFolder ? EIO : 0;
        });
        const foundation::Status written =
            foundation::writeFileDurably(at("own/out"), "new", links);
        foundation::setDurableFailureHook({});
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().key, "error.file.unconfirmed");
        EXPECT_TRUE(written.error().detail.contains("Input/output error"));
        EXPECT_EQ(bytesOf("own/out"), "new");
    }
}

}  // namespace
