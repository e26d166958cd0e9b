#pragma once

#include <QByteArray>
#include <QString>

#include "cli/cli.h"
#include "foundation/result.h"

// Where a command's output file is written: durably (the old file stays whole when
// the disk is full) and never over a device, a FIFO or a folder.
namespace cli {

// Writes `bytes` to `path`; kExitOk, or "KEY: <KEY's text for path> (why)" and
// kExitFailed.
int writeOutputFile(Context& context, const QString& key, const QString& path,
                    const QByteArray& bytes);
// Copies the finished file `from` to `path` the same way.
int copyOutputFile(Context& context, const QString& key, const QString& from, const QString& path);
// Reports a failed write of `path` as above.
int outputFailure(Context& context, const QString& key, const QString& path,
                  const foundation::Error& why);

}  // namespace cli
