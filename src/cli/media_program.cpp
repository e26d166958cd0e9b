/*
 * Runs a media command in this process when a runner is registered under its name, and otherwise
 * replaces the process with a sibling program. installMediaCommands sets the shared table that
 * runMediaCommand searches, so it has to run first; with an empty table the search finds nothing
 * and handOver takes over.
 */
#include "cli/media_program.h"

#include <QByteArray>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "foundation/localization.h"

namespace cli {
namespace {

// Constant-initialised, so an installer running in another file's static
// initialisation finds it ready.
std::span<const MediaCommand> installedCommands;

std::filesystem::path mediaProgramPath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path() : self.parent_path()) / "zorvi-media";
}

// Replaces this process by zorvi-media with the same command; returns only on failure.
// ZORVI_HOME (set from --home) passes through the environment.
int handOver(const Command& command, Context& context) {
    const std::filesystem::path program = mediaProgramPath();
    std::vector<std::string> words{program.string(), command.name};
    for (const QString& arg : context.args) {
        words.push_back(arg.toLocal8Bit().toStdString());
    }
    // Holds pointers into the strings of `words`, so it is filled only once that vector has
    // stopped growing: a reallocation would leave them dangling.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    // A successful exec discards this process's memory, and text still buffered would be lost with
    // it.
    context.out.flush();
    context.err.flush();
    std::fflush(nullptr);
    ::execv(argv.front(), argv.data());
    const QString key = QStringLiteral("cli.error.media_program_missing");
    return failure(context, key,
                   foundation::trFormat(key, QString::fromUtf8(command.name),
                                        QString::fromStdString(program.string()),
                                        QString::fromLocal8Bit(std::strerror(errno))));
}

}  // namespace

bool installMediaCommands(std::span<const MediaCommand> commands) {
    // Keeps a view, not a copy: the caller's array must outlive every later runMediaCommand.
    installedCommands = commands;
    return true;
}

int runMediaCommand(const Command& command, Context& context) {
    for (const MediaCommand& media : installedCommands) {
        if (std::strcmp(media.name, command.name) == 0) {
            return media.run(context);
        }
    }
    return handOver(command, context);
}

}  // namespace cli
