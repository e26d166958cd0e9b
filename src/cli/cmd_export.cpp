/*
 * Picks an export handler by the --format value and gives the handlers a common usage error and
 * byte writer. runExport takes --format out of context.args before the call, so a handler parses
 * only what is left. A missing or unmatched format is a usage error.
 */
#include <QFile>

#include "cli/export_audio.h"
#include "cli/export_formats.h"
#include "cli/library_access.h"
#include "cli/output_file.h"
#include "foundation/localization.h"

namespace cli {
namespace {

// One row per format; a format's own file holds its handler.
const ExportFormat kFormats[] = {
    {"link", &exportLink},  {"forum", &exportForum},       {"html", &exportHtml},
    {"zvb", &exportZvb},    {"musicxml", &exportMusicXml}, {"midi", &runExportMidi},
    {"wav", &runExportWav}, {"m4a", &runExportM4a},        {"pdf", &exportPdf},
};

}  // namespace

int exportUsageError(Context& context) {
    return usageError(commandNamed("export"), context);
}

int writeExportOutput(Context& context, const QByteArray& bytes, const QString& outputPath) {
    if (outputPath.isEmpty()) {
        // Text still buffered in context.out must leave first, since the QFile below writes to
        // stdout past that stream.
        context.out.flush();
        QFile output;
        // A short write fails as well, so a cut-off export never returns kExitOk.
        if (!output.open(stdout, QIODevice::WriteOnly) || output.write(bytes) != bytes.size()) {
            return failure(
                context, QStringLiteral("EXPORT_WRITE_FAILED"),
                foundation::trFormat(QStringLiteral("EXPORT_WRITE_FAILED"), QStringLiteral("-")));
        }
        return kExitOk;
    }
    return writeOutputFile(context, QStringLiteral("EXPORT_WRITE_FAILED"), outputPath, bytes);
}

int runExport(Context& context) {
    bool ok = true;
    const std::optional<QString> format = takeOption(context.args, QStringLiteral("--format"), ok);
    if (!ok || !format) {
        return exportUsageError(context);
    }
    for (const ExportFormat& row : kFormats) {
        if (*format == QLatin1String(row.name)) {
            return row.run(context);
        }
    }
    return exportUsageError(context);
}

}  // namespace cli
