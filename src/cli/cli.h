#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <vector>

namespace cli {

// Exit statuses shared by every subcommand.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // the operation failed; its key and text went to stderr
constexpr int kExitUsage = 2;   // the words of the call are off

// What a subcommand sees: its own arguments (global options already taken off)
// and the two streams, so tests can run a command without a process.
struct Context {
    QStringList args;
    QTextStream& out;
    QTextStream& err;
};

struct Command {
    const char* name;
    const char* usage;               // the arguments after the name, for --help
    const char* summary;             // one line
    int (*run)(Context&);            // none: the command runs in zorvi-media (media_program.h)
    QString (*details)() = nullptr;  // further lines of `zorvi help NAME`
};

// Every subcommand, in the order --help lists them.
const std::vector<Command>& commands();

// Runs a whole command line (without the program name); the entry point of `zorvi`.
int runCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The table's row of the command named NAME (the first row if there is none).
const Command& commandNamed(const char* name);

// Prints "usage: zorvi NAME USAGE" to err and returns kExitUsage.
int usageError(const Command& command, Context& context);
// The same, after a line saying what is wrong ("zorvi NAME: REASON") when there is
// a reason.
int usageError(const Command& command, Context& context, const QString& reason);

// Prints a failure as "KEY: text" to err and returns kExitFailed.
int failure(Context& context, const QString& key, const QString& text);

}  // namespace cli
