#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "cli/cli.h"

class QCoreApplication;

namespace library {
class SongBook;
}

namespace cli {

// The library of ZORVI_HOME (or --home), seeded with the exercises on a first run.
library::SongBook& openLibrary();

// Takes "--name VALUE" out of the arguments; none when absent, and a usage error
// (reported through `ok`) when the value is missing.
std::optional<QString> takeOption(QStringList& args, const QString& name, bool& ok);
// Takes a flag out of the arguments.
bool takeFlag(QStringList& args, const QString& name);

// "KEY: text" for a library failure whose text is a format with one or two texts.
int libraryFailure(Context& context, const char* key, const QString& first,
                   const QString& second = {});

// Saves the library on the calling thread (the command is about to end).
void saveLibrary();

// Makes sure a Qt application exists for the event loop and the library (in-process
// callers and `zorvi generate` have none); returns the one made here, if any.
std::unique_ptr<QCoreApplication> ensureApplication();

}  // namespace cli
