#include "cli/output_file.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>
#include <limits>

#include "foundation/durable_file.h"
#include "foundation/localization.h"

namespace cli {
namespace {

// Whether `path` names the program's standard output: "-", or a path that leads to the
// very stream it is ("/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"), which a file
// write cannot replace (a pipe, a terminal) and which the shell expects written to.
bool namesStandardOutput(const QString& path) {
    if (path == QLatin1String("-")) {
        return true;
    }
    struct stat named {};
    struct stat output {};
    return ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           ::fstat(STDOUT_FILENO, &output) == 0 && named.st_dev == output.st_dev &&
           named.st_ino == output.st_ino && !S_ISREG(named.st_mode);
}

int writeStandardOutput(Context& context, const QString& key, const QString& path,
                        const QByteArray& bytes) {
    context.out.flush();
    QFile output;
    if (!output.open(stdout, QIODevice::WriteOnly) || output.write(bytes) != bytes.size() ||
        !output.flush()) {
        return outputFailure(context, key, path,
                             foundation::makeError(key, QStringLiteral("standard output")));
    }
    return kExitOk;
}

}  // namespace

int outputFailure(Context& context, const QString& key, const QString& path,
                  const foundation::Error& why) {
    QString text = foundation::trFormat(key, path);
    if (text == key) {
        text = path;  // a key without a text of its own
    }
    return failure(context, key, QStringLiteral("%1 (%2)").arg(text, why.detail));
}

int reportOutput(Context& context, const QString& key, const QString& path,
                 const foundation::Status& written) {
    if (written) {
        return kExitOk;
    }
    if (written.error().key == QLatin1String("error.file.unconfirmed")) {
        // The new file is in place: a failure would have the user export again for nothing.
        const QString warning = QStringLiteral("OUTPUT_UNCONFIRMED");
        context.err << warning << ": "
                    << foundation::trFormat(warning, path, written.error().detail) << '\n';
        context.err.flush();
        return kExitOk;
    }
    return outputFailure(context, key, path, written.error());
}

int writeOutputFile(Context& context, const QString& key, const QString& path,
                    const QByteArray& bytes) {
    if (namesStandardOutput(path)) {
        return writeStandardOutput(context, key, path, bytes);
    }
    return reportOutput(context, key, path,
                        foundation::writeFileDurably(path, bytes, foundation::Links::Guarded));
}

int copyOutputFile(Context& context, const QString& key, const QString& from, const QString& path) {
    if (namesStandardOutput(path)) {
        foundation::Result<std::optional<QByteArray>> finished =
            foundation::readRegularFile(from, std::numeric_limits<qint64>::max());
        if (!finished || !finished->has_value()) {
            return outputFailure(
                context, key, path,
                foundation::makeError(key, finished ? from : finished.error().detail));
        }
        return writeStandardOutput(context, key, path, **finished);
    }
    return reportOutput(context, key, path,
                        foundation::copyFileDurably(from, path, foundation::Links::Guarded));
}

}  // namespace cli
