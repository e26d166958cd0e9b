/*
 * Feeds whole command lines to the in-process runner and checks what a user would see: the exit
 * status, the usage text on stderr and the help on stdout. The cases sit in tables walked by a
 * loop. Expected usage and help texts are taken from the program's own command table, so a
 * reworded usage line needs no edit here.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QTextStream>

#include "cli/cli.h"
#include "command_runner.h"

namespace {

using CliRun = cli::testing::CommandRun;
constexpr auto run = cli::testing::runCommand;

TEST(CommandLine, ExitStatusesFollowTheConvention) {
    struct Case {
        const char* name;
        QStringList args;
        int status;
    };
    const Case cases[] = {
        {"no command", {}, cli::kExitUsage},
        {"help", {QStringLiteral("--help")}, cli::kExitOk},
        {"unknown command", {QStringLiteral("frobnicate")}, cli::kExitUsage},
        {"unknown global option",
         {QStringLiteral("--nope"), QStringLiteral("version")},
         cli::kExitUsage},
        {"version", {QStringLiteral("version")}, cli::kExitOk},
        {"version with extra words",
         {QStringLiteral("version"), QStringLiteral("x")},
         cli::kExitUsage},
        {"help of a command", {QStringLiteral("help"), QStringLiteral("version")}, cli::kExitOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A non-fatal check, so one wrong status still lets the remaining cases run.
        EXPECT_EQ(run(c.args).status, c.status);
    }
}

// A wrong call shows the command's whole usage line, as `zorvi help NAME` does.
TEST(CommandLine, UsageErrorsShowTheCommandsArguments) {
    const QStringList calls[] = {
        {QStringLiteral("generate")}, {QStringLiteral("list"), QStringLiteral("--no-such-option")},
        {QStringLiteral("play")},     {QStringLiteral("export"), QStringLiteral("--format")},
        {QStringLiteral("codes")},
    };
    for (const QStringList& call : calls) {
        SCOPED_TRACE(call.join(' ').toStdString());
        // The first word of each call has to name a real command, because its usage text is looked
        // up here and becomes the expected message.
        const cli::Command& command = cli::commandNamed(call.front().toUtf8().constData());
        // With an empty usage the expected start would shrink to "usage: zorvi play " and say
        // nothing about the arguments.
        ASSERT_STRNE(command.usage, "");
        const CliRun result = run(call);
        EXPECT_EQ(result.status, cli::kExitUsage);
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("usage: zorvi %1 %2")
                                              .arg(call.front(), QString::fromUtf8(command.usage))))
            << result.err.toStdString();
    }
}

TEST(CommandLine, HelpListsEveryCommand) {
    const CliRun result = run({QStringLiteral("--help")});
    for (const cli::Command& command : cli::commands()) {
        EXPECT_TRUE(result.out.contains(QLatin1String(command.name))) << command.name;
    }
}

TEST(CommandLine, HomeOptionSetsTheEnvironment) {
    run({QStringLiteral("--home"), QStringLiteral("/tmp/zorvi-cli-home"),
         QStringLiteral("version")});
    // The variable belongs to the whole process and is not restored here, so it outlives this
    // test.
    EXPECT_EQ(qgetenv("ZORVI_HOME"), QByteArray("/tmp/zorvi-cli-home"));
}

}  // namespace
