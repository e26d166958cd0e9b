/*
 * Chooses the writer from the file name's extension, ignoring case, and turns the resulting status
 * into an exit code.
 */
#include "cli/sheet_output.h"

#include "cli/output_file.h"

namespace cli {

int writeSheet(Context& context, const Command& command, const QString& output, gfx::Size size,
               double scale, bool pdf, const gfx::DrawFunction& draw) {
    const QString lower = output.toLower();
    foundation::Status status;
    if (lower.endsWith(QLatin1String(".png"))) {
        status = gfx::writePng(output, size, scale, draw);
    } else if (lower.endsWith(QLatin1String(".svg"))) {
        status = gfx::writeSvg(output, size, draw);
    } else if (pdf && lower.endsWith(QLatin1String(".pdf"))) {
        status = gfx::writePdf(output, size, draw);
    } else {
        return usageError(command, context);
    }
    // An unconfirmed sync leaves the new file in place, so it passes on to reportOutput, which
    // warns and returns kExitOk.
    if (!status.ok() && status.error().key != QLatin1String("error.file.unconfirmed")) {
        return failure(context, status.error().key,
                       QStringLiteral("could not write %1").arg(status.error().detail));
    }
    // The key can be empty: only success or an unconfirmed write gets here, and neither uses it.
    return reportOutput(context, QString(), output, status);
}

}  // namespace cli
