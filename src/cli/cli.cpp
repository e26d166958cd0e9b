/*
 * Turns the words of a command line into one command run and an exit status. runCommandLine takes
 * the global options off the front, finds the command's row in the table, takes off any later
 * "--home", and then hands the remaining words and both streams to the command. The directory
 * travels through the environment variable ZORVI_HOME, so it has to be set before the command
 * starts. Help that was asked for goes to the output stream with success; help shown because of a
 * mistake goes to the error stream with the usage status.
 */
#include "cli/cli.h"

#include "cli/media_program.h"

#include <QByteArray>

#include <cstdlib>

namespace cli {
namespace {

void printHelp(QTextStream& out) {
    out << "usage: zorvi [--home DIR] COMMAND [ARGS...]\n\n"
        << "A headless front over the program's own operations.\n"
        << "--home DIR   keep documents, settings and temporary files under DIR"
           " (same as ZORVI_HOME)\n\n"
        << "commands:\n";
    for (const Command& command : commands()) {
        // Names are padded to 18 columns to line up the summaries; a longer name is not cut and
        // only shifts its own line.
        out << "  " << QString::fromUtf8(command.name).leftJustified(18) << ' '
            << QString::fromUtf8(command.summary) << '\n';
    }
    out << "\n'zorvi help COMMAND' shows a command's arguments.\n";
}

void printCommandHelp(const Command& command, QTextStream& out) {
    out << "usage: zorvi " << command.name << ' ' << command.usage << "\n"
        << command.summary << '\n';
    if (command.details)
        out << '\n' << command.details();
}

// The pointer refers into the table commands() returns by reference; null means no row has that
// name.
const Command* findCommand(const QString& name) {
    for (const Command& command : commands()) {
        if (name == QLatin1String(command.name)) {
            return &command;
        }
    }
    return nullptr;
}

}  // namespace

// Lets a command fetch its own row for a usage message. The fallback to the first row needs a
// table that is not empty.
const Command& commandNamed(const char* name) {
    for (const Command& command : commands()) {
        if (qstrcmp(command.name, name) == 0)
            return command;
    }
    return commands().front();
}

int usageError(const Command& command, Context& context) {
    context.err << "usage: zorvi " << command.name << ' ' << command.usage << '\n';
    context.err.flush();
    return kExitUsage;
}

int usageError(const Command& command, Context& context, const QString& reason) {
    if (!reason.isEmpty())
        context.err << "zorvi " << command.name << ": " << reason << '\n';
    return usageError(command, context);
}

int failure(Context& context, const QString& key, const QString& text) {
    context.err << key << ": " << text << '\n';
    context.err.flush();
    return kExitFailed;
}

int runCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QStringList args = arguments;
    // Global options come before the command name.
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--help")) {
            printHelp(out);
            return kExitOk;
        }
        // A "--home" with no word after it fails this test and is reported below as an unknown
        // option.
        if (option == QLatin1String("--home") && !args.isEmpty()) {
            qputenv("ZORVI_HOME", args.takeFirst().toLocal8Bit());
            continue;
        }
        if (option.startsWith(QLatin1String("--home="))) {
            // The seven characters of "--home=" are cut off, so "--home=/tmp/a" leaves "/tmp/a".
            qputenv("ZORVI_HOME", option.mid(7).toLocal8Bit());
            continue;
        }
        err << "zorvi: unknown option " << option << '\n';
        printHelp(err);
        return kExitUsage;
    }
    if (args.isEmpty()) {
        printHelp(err);
        return kExitUsage;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("help")) {
        if (args.isEmpty()) {
            printHelp(out);
            return kExitOk;
        }
        const Command* command = findCommand(args.first());
        if (command == nullptr) {
            err << "zorvi: no command " << args.first() << '\n';
            return kExitUsage;
        }
        printCommandHelp(*command, out);
        return kExitOk;
    }
    const Command* command = findCommand(name);
    if (command == nullptr) {
        err << "zorvi: no command " << name << " (see zorvi --help)\n";
        return kExitUsage;
    }
    // "--home" may also follow the command name, as every subcommand accepts it.
    for (qsizetype i = 0; i < args.size(); ++i) {
        // A "--home" that is the last word has no directory to take and stays among the command's
        // arguments.
        if (args[i] == QLatin1String("--home") && i + 1 < args.size()) {
            qputenv("ZORVI_HOME", args[i + 1].toLocal8Bit());
            args.remove(i, 2);
            // Steps back because the next word has moved into this place: in "A --home D B",
            // removing two words at index 1 puts B there, and the loop must still look at it. When
            // the option is repeated, the last directory wins.
            --i;
        }
    }
    // Tested before the command runs, so "--help" anywhere among its remaining words prevents the
    // run.
    if (args.contains(QLatin1String("--help"))) {
        printCommandHelp(*command, out);
        return kExitOk;
    }
    Context context{args, out, err};
    // A row without a run function belongs to the media program, so the pointer must be tested
    // before it is called.
    const int status =
        command->run != nullptr ? command->run(context) : runMediaCommand(*command, context);
    out.flush();
    err.flush();
    return status;
}

}  // namespace cli
