#pragma once

// Runs a `zorvi` command line in-process, or the built program, catching what it writes.
#include <QProcess>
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

// The built `program` in a process of its own, as the user runs it. The library and the
// settings store are made once per process, on the home of the first command that needs
// them, so a test that must start from a fresh home of its own runs this way.
inline CommandRun runProcess(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {-1, {}, QStringLiteral("did not finish: ") + args.join(u' ')};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace cli::testing
