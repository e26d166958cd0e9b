#include "app/single_instance.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <thread>

#include "app_test_support.h"
#include "foundation/log.h"

namespace app {
namespace {

// The later start runs on a thread of its own, as it would in its own process: it
// waits for the running instance's answer, which needs this thread's event loop.
SingleInstance::Start startLater(const QString& name, const QStringList& arguments) {
    auto later = std::async(std::launch::async, [name, arguments] {
        SingleInstance second(name);
        return second.handOverOrListen(arguments, 5000);
    });
    while (later.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    return later.get();
}

TEST(SingleInstance, ASecondStartHandsItsArgumentsToTheFirst) {
    QTemporaryDir runtime;
    const QString name = runtime.filePath("zorvi-pro-test.socket");
    SingleInstance first(name);
    ASSERT_EQ(first.handOverOrListen({"zorvib://unused"}, 200), SingleInstance::Start::Listening);
    EXPECT_TRUE(first.isListening());
    QSignalSpy received(&first, &SingleInstance::argumentsReceived);

    const QStringList arguments{"zorvib://A%3DB", "/home/me/Set List.zvb", "file:///t/p.html"};
    EXPECT_EQ(startLater(name, arguments), SingleInstance::Start::HandedOver);
    ASSERT_TRUE(test::spinUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received.first().first().toStringList(), arguments);

    // A start without arguments only brings the window forward.
    EXPECT_EQ(startLater(name, {}), SingleInstance::Start::HandedOver);
    ASSERT_TRUE(test::spinUntil([&] { return received.size() == 2; }));
    EXPECT_TRUE(received.last().first().toStringList().isEmpty());
}

TEST(SingleInstance, WithNoneRunningTheNextStartBecomesTheFirst) {
    QTemporaryDir runtime;
    const QString name = runtime.filePath("zorvi-pro-test.socket");
    {
        SingleInstance gone(name);
        ASSERT_EQ(gone.handOverOrListen({}, 200), SingleInstance::Start::Listening);
    }
    // A socket file left behind by a program that died.
    QFile stale(name);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    SingleInstance next(name);
    EXPECT_EQ(next.handOverOrListen({"x.zvb"}, 200), SingleInstance::Start::Listening);
    EXPECT_TRUE(next.isListening());
}

// A running instance still busy starting (its event loop not yet turning) answers once it
// turns: the later start waits and hands over, instead of taking the socket from it.
TEST(SingleInstance, ABusyRunningInstanceStillTakesTheArguments) {
    QTemporaryDir runtime;
    const QString name = runtime.filePath("zorvi-pro-test.socket");
    SingleInstance first(name);
    ASSERT_EQ(first.handOverOrListen({}, 200), SingleInstance::Start::Listening);
    QSignalSpy received(&first, &SingleInstance::argumentsReceived);

    auto later = std::async(std::launch::async, [name] {
        SingleInstance second(name);
        return second.handOverOrListen({"late.zvb"}, 200);
    });
    // Busy for longer than the later start's connect bound, several times over.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    while (later.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(later.get(), SingleInstance::Start::HandedOver);
    ASSERT_TRUE(test::spinUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received.first().first().toStringList(), QStringList{"late.zvb"});
    EXPECT_TRUE(first.isListening());
    EXPECT_TRUE(QFile::exists(name)) << "the running instance's socket was taken";
}

// One that never answers keeps its socket; the later start runs on alone.
TEST(SingleInstance, AHungRunningInstanceKeepsItsSocket) {
    QTemporaryDir runtime;
    const QString name = runtime.filePath("zorvi-pro-test.socket");
    SingleInstance first(name);
    ASSERT_EQ(first.handOverOrListen({}, 200), SingleInstance::Start::Listening);
    auto later = std::async(std::launch::async, [name] {
        SingleInstance second(name);
        const SingleInstance::Start start = second.handOverOrListen({"late.zvb"}, 200, 500);
        return std::pair(start, second.isListening());
    });
    const auto [start, listening] = later.get();  // this thread never turns its loop
    EXPECT_EQ(start, SingleInstance::Start::Failed);
    EXPECT_FALSE(listening);
    EXPECT_TRUE(QFile::exists(name));
    // The running instance still takes a later start's arguments.
    EXPECT_EQ(startLater(name, {"next.zvb"}), SingleInstance::Start::HandedOver);
}

TEST(SingleInstance, AnOversizedOrGarbledMessageIsRefused) {
    QTemporaryDir runtime;
    const QString name = runtime.filePath("zorvi-pro-test.socket");
    SingleInstance first(name);
    ASSERT_EQ(first.handOverOrListen({}, 200), SingleInstance::Start::Listening);
    QSignalSpy received(&first, &SingleInstance::argumentsReceived);
    // The header's length is unsigned: 4 GB was logged as "-1 bytes".
    for (const quint32 length :
         {quint32(SingleInstance::kMaxMessageBytes + 1), quint32(0xFFFFFFFF), quint32(3)}) {
        SCOPED_TRACE(length);
        const foundation::LogCapture log;
        QLocalSocket socket;
        socket.connectToServer(name);
        ASSERT_TRUE(socket.waitForConnected(2000));
        QByteArray message;
        QDataStream(&message, QIODevice::WriteOnly) << length;
        message += "\xff\xff\xff";
        socket.write(message);
        socket.flush();
        ASSERT_TRUE(test::spinUntil([&] {
            socket.waitForReadyRead(5);
            return socket.state() == QLocalSocket::UnconnectedState;
        }));
        if (length > SingleInstance::kMaxMessageBytes) {
            EXPECT_EQ(log.lines(), QStringList{QStringLiteral("hand-over of %1 bytes refused (at "
                                                              "most 1048576)")
                                                   .arg(length)});
        }
    }
    EXPECT_EQ(received.size(), 0);
    EXPECT_TRUE(first.isListening());
}

// Without a runtime folder the socket goes into a folder of this user's own: made 0700,
// and refused when it is open to others, a link, or another user's (as root, planted
// by one), so nobody else can listen where a start hands over its links. Without a
// name a start runs alone.
TEST(SingleInstance, ASocketNeverStandsInAFolderOthersCanWriteTo) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString own = SingleInstance::privateFolderIn(base.path());
    ASSERT_FALSE(own.isEmpty());
    QFileInfo made(own);
    EXPECT_TRUE(made.isDir());
    EXPECT_EQ(made.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_EQ(SingleInstance::privateFolderIn(base.path()), own) << "taken again as it is";

    QTemporaryDir open;
    const QString planted = QDir(open.path()).filePath(QFileInfo(own).fileName());
    ASSERT_TRUE(QDir().mkdir(planted));
    ASSERT_EQ(::chmod(QFile::encodeName(planted).constData(), 0777), 0);
    EXPECT_TRUE(SingleInstance::privateFolderIn(open.path()).isEmpty()) << "open to others";
    if (::geteuid() == 0) {
        ASSERT_EQ(::chmod(QFile::encodeName(planted).constData(), 0700), 0);
        ASSERT_EQ(::chown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
        EXPECT_TRUE(SingleInstance::privateFolderIn(open.path()).isEmpty()) << "another's";
    }
    QTemporaryDir linked;
    const QString link = QDir(linked.path()).filePath(QFileInfo(own).fileName());
    ASSERT_EQ(::symlink(QFile::encodeName(own).constData(), QFile::encodeName(link).constData()),
              0);
    EXPECT_TRUE(SingleInstance::privateFolderIn(linked.path()).isEmpty()) << "a link";

    // A runtime folder Qt will not use (another user's): the socket's folder is still
    // this user's own, not the shared temporary folder.
    if (::geteuid() == 0) {
        QTemporaryDir theirs;
        ASSERT_EQ(::chown(QFile::encodeName(theirs.path()).constData(), 65534, 65534), 0);
        const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(theirs.path()));
        const QString name = SingleInstance::serverNameFor("/home/me/Documents");
        qputenv("XDG_RUNTIME_DIR", before);
        ASSERT_FALSE(name.isEmpty());
        const QString folder = QFileInfo(name).absolutePath();
        EXPECT_NE(folder, QDir::tempPath()) << name.toStdString();
        EXPECT_NE(folder, theirs.path());
        struct stat info {};
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_EQ(info.st_uid, ::geteuid());
        EXPECT_EQ(info.st_mode & 077, 0u) << folder.toStdString();
    }

    SingleInstance alone{QString()};
    EXPECT_EQ(alone.handOverOrListen({"x"}, 100, 100), SingleInstance::Start::Failed);
    EXPECT_FALSE(alone.isListening());
}

TEST(SingleInstance, TheSocketIsPerUserAndPerHome) {
    const QString a = SingleInstance::serverNameFor("/home/me/Documents");
    EXPECT_EQ(a, SingleInstance::serverNameFor("/home/me/Documents/"));
    EXPECT_NE(a, SingleInstance::serverNameFor("/tmp/test-home/Documents"));
    EXPECT_TRUE(a.startsWith('/'));
}

}  // namespace
}  // namespace app
