#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "cli/cli.h"
#include "foundation/result.h"

class QCoreApplication;

namespace library {
class SongBook;
}

namespace cli {

// The library of ZORVI_HOME (or --home), seeded with the exercises on a first run.
// The command keeps the library's lock from here to its end (load, change, save as
// one step); another program's command waits a few seconds for it.
library::SongBook& openLibrary();
// Whether opening the library says that it can only be read (a note on stderr, as the
// reading commands want), or leaves that to the command, whose refusal says it.
enum class ReadOnlyNote { Said, LeftToCommand };
// The same library, or none after printing why it cannot be used (busy, an unusable
// home, a file that can be neither read nor moved aside).
library::SongBook* usableLibrary(Context& context, ReadOnlyNote note = ReadOnlyNote::Said);
// For a command that shows titles, composers and styles and changes nothing: the
// library read without its charts into `holder`, or the shared library when this
// process has made it already. None after printing why it cannot be used.
library::SongBook* usableLibraryWithoutCharts(Context& context,
                                              std::unique_ptr<library::SongBook>& holder);

// Lets a command that only reads end the process at once (the `zorvi` program itself;
// in-process callers never do).
void allowQuickExit();
// For a command that only read the library, once its output is written: lets go of the
// library's lock and ends the process with `status`, leaving the library's memory to
// the system instead of freeing it piece by piece (about a fifth of a listing at 10,000
// songs). Returns `status` where the quick exit is not allowed, and in builds under the
// address sanitizer, whose leak check needs the whole teardown.
int endAfterReading(Context& context, library::SongBook& book, int status);

// Takes "--name VALUE" out of the arguments; none when absent, and a usage error
// (reported through `ok`) when the value is missing.
std::optional<QString> takeOption(QStringList& args, const QString& name, bool& ok);
// Takes a flag out of the arguments.
bool takeFlag(QStringList& args, const QString& name);

// "KEY: text" for a library failure whose text is a format with one or two texts.
int libraryFailure(Context& context, const char* key, const QString& first,
                   const QString& second = {});

// The command's one commit of the library and the settings, on the calling thread (the
// command is about to end): kExitOk when the whole new state is stored, else
// "LIBRARY_SAVE_FAILED: …" with the system's text (or "LIBRARY_READ_ONLY: …") and
// kExitFailed, the state before it being what is stored. A command that prints a count
// prints it only after this succeeded.
int saveLibrary(Context& context);
// What a save's `status` tells the user: as saveLibrary, for a save already made (a
// stored change whose durability is unconfirmed is told on stderr, with kExitOk).
int reportSave(Context& context, const foundation::Status& status);

// Makes sure a Qt application exists for the event loop and the library (in-process
// callers and `zorvi generate` have none); returns the one made here, if any.
std::unique_ptr<QCoreApplication> ensureApplication();

}  // namespace cli
