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

int writeOutputFile(Context& context, const QString& key, const QString& path,
                    const QByteArray& bytes) {
    if (const foundation::Status written =
            foundation::writeFileDurably(path, bytes, foundation::Links::Guarded);
        !written) {
        return outputFailure(context, key, path, written.error());
    }
    return kExitOk;
}

int copyOutputFile(Context& context, const QString& key, const QString& from, const QString& path) {
    if (const foundation::Status copied =
            foundation::copyFileDurably(from, path, foundation::Links::Guarded);
        !copied) {
        return outputFailure(context, key, path, copied.error());
    }
    return kExitOk;
}

}  // namespace cli
