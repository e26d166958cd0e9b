#pragma once

#include <QByteArray>
#include <QString>

#include "cli/cli.h"
#include "foundation/result.h"

// Where a command's output file is written: durably (the old file stays whole when
// the disk is full), never over a device, a FIFO or a folder, and never through a link
// someone else can have planted (foundation::Links::Guarded). A path that names the
// standard output ("-", "/dev/stdout" and the like) writes to it.
namespace cli {

// Writes `bytes` to `path`; kExitOk, or "KEY: <KEY's text for path> (why)" and
// kExitFailed.
int writeOutputFile(Context& context, const QString& key, const QString& path,
                    const QByteArray& bytes);
// Copies the finished file `from` to `path` the same way.
int copyOutputFile(Context& context, const QString& key, const QString& from, const QString& path);
// What the write of `path` that ended with `written` tells the user: kExitOk, also for a
// file in place whose sync the system did not confirm ("OUTPUT_UNCONFIRMED: …" on
// standard error), else a failure as above.
int reportOutput(Context& context, const QString& key, const QString& path,
                 const foundation::Status& written);
// Reports a failed write of `path` as above.
int outputFailure(Context& context, const QString& key, const QString& path,
                  const foundation::Error& why);

}  // namespace cli
