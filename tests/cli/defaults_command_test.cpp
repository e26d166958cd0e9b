/*
 * Drives the `defaults` command in-process against a temporary home and checks both what it prints
 * and what it leaves in Settings/defaults.plist. The fixture owns the home and puts it in front of
 * each command line, so successive runs within a test work on the same stored file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>

#include "cli/cli.h"
#include "command_runner.h"
#include "foundation/defaults.h"

namespace {

using cli::testing::CommandRun;

// GoogleTest builds a new fixture object for each test, so keys set in one test are not there in
// the next.
class DefaultsCommand : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, which would otherwise pass an unusable path to
    // --home.
    void SetUp() override { ASSERT_TRUE(m_home.isValid()); }

    // Prepending builds the line back to front: {"get", "KEY"} ends up as --home, the path,
    // defaults, get, KEY.
    CommandRun run(QStringList args) {
        args.prepend(QStringLiteral("defaults"));
        args.prepend(m_home.path());
        args.prepend(QStringLiteral("--home"));
        return cli::testing::runCommand(args);
    }

    QTemporaryDir m_home;
};

TEST_F(DefaultsCommand, SetParsesValueKindsAndGetPrintsThem) {
    struct Case {
        const char* value;
        QVariant stored;
        const char* printed;
    };
    // The whole word has to read as a number, so "12abc" stays text. Twenty nines exceed the
    // largest qint64, about 9.2e18, so that value is stored as the double 1e20 and printed as
    // "1e+20".
    const Case cases[] = {
        {"140", qint64(140), "140"},
        {"-3", qint64(-3), "-3"},
        {"0.75", 0.75, "0.75"},
        {"1e3", 1000.0, "1000"},
        {"YES", true, "YES"},
        {"NO", false, "NO"},
        {"Medium Swing", QStringLiteral("Medium Swing"), "Medium Swing"},
        {"12abc", QStringLiteral("12abc"), "12abc"},
        {"99999999999999999999", 1e20, "1e+20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_EQ(run({"set", "KEY", c.value}).status, cli::kExitOk);
        // A store opened anew from the path shows that the value reached the file, and with the
        // expected value, before `get` reads it back.
        const foundation::Defaults stored(m_home.filePath("Settings/defaults.plist"));
        EXPECT_EQ(stored.objectForKey("KEY"), c.stored);
        const CommandRun got = run({"get", "KEY"});
        EXPECT_EQ(got.status, cli::kExitOk);
        EXPECT_EQ(got.out, QString::fromUtf8(c.printed) + '\n');
    }
}

TEST_F(DefaultsCommand, RemoveDumpAndFailures) {
    ASSERT_EQ(run({"set", "A", "1"}).status, cli::kExitOk);
    ASSERT_EQ(run({"set", "B", "text"}).status, cli::kExitOk);
    const CommandRun xml = run({"dump"});
    EXPECT_EQ(xml.status, cli::kExitOk);
    EXPECT_TRUE(xml.out.contains("<key>A</key>"));
    const CommandRun json = run({"dump", "--json"});
    EXPECT_EQ(json.status, cli::kExitOk);
    EXPECT_TRUE(json.out.contains("\"B\": \"text\""));

    EXPECT_EQ(run({"remove", "A"}).status, cli::kExitOk);
    // The call is well formed but the key is gone, so this is a failure and not a usage error.
    const CommandRun missing = run({"get", "A"});
    EXPECT_EQ(missing.status, cli::kExitFailed);
    EXPECT_TRUE(missing.err.startsWith("error.defaults.no_value: "));

    const QStringList usages[] = {{},         {"get"},           {"set", "A"},
                                  {"remove"}, {"dump", "--xml"}, {"frob", "A"}};
    for (const QStringList& args : usages) {
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_EQ(run(args).status, cli::kExitUsage);
    }
}

TEST_F(DefaultsCommand, CorruptFileIsKeptAndTheCommandStillWorks) {
    // No command has run in this home yet, so the folder must be made before the damaged file can
    // be planted.
    QDir().mkpath(m_home.filePath("Settings"));
    QFile file(m_home.filePath("Settings/defaults.plist"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("garbage");
    file.close();
    EXPECT_EQ(run({"set", "A", "1"}).status, cli::kExitOk);
    // The pattern matches the damaged file under its new name; exactly one match means it was set
    // aside once and not overwritten.
    EXPECT_EQ(QDir(m_home.filePath("Settings")).entryList({"defaults.plist.corrupt-*"}).size(), 1);
    EXPECT_EQ(run({"get", "A"}).out, QStringLiteral("1\n"));
}

}  // namespace
