#include "cli/output_file.h"

#include "foundation/durable_file.h"
#include "foundation/localization.h"

namespace cli {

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
    return reportOutput(context, key, path,
                        foundation::writeFileDurably(path, bytes, foundation::Links::Guarded));
}

int copyOutputFile(Context& context, const QString& key, const QString& from, const QString& path) {
    return reportOutput(context, key, path,
                        foundation::copyFileDurably(from, path, foundation::Links::Guarded));
}

}  // namespace cli
