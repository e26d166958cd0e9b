#pragma once

// Runs a `zorvi` command line in-process, catching what it writes.
#include <QString>
#include <QStringList>
#include <QTextStream>

#include "cli/cli.h"

namespace cli::testing {

struct CommandRun {
    int status;
    QString out;
    QString err;
};

inline CommandRun runCommand(const QStringList& args) {
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int status = cli::runCommandLine(args, outStream, errStream);
    outStream.flush();
    errStream.flush();
    return {status, out, err};
}

}  // namespace cli::testing
