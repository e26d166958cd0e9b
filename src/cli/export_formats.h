#pragma once

#include <QByteArray>
#include <QString>

#include "cli/cli.h"

// `zorvi export --format NAME ...`: each format takes the arguments left after
// "--format NAME" and parses its own options.
namespace cli {

struct ExportFormat {
    const char* name;
    int (*run)(Context&);
};

// Prints the export usage and returns kExitUsage.
int exportUsageError(Context& context);
// Writes `bytes` to FILE of "-o FILE" (taken from the arguments), or to standard
// output without one; kExitOk, or a failure when the file cannot be written.
int writeExportOutput(Context& context, const QByteArray& bytes, const QString& outputPath);

// The formats of song links, pages, song files and scores (cmd_export_interchange.cpp).
int exportLink(Context& context);
int exportForum(Context& context);
int exportHtml(Context& context);
int exportZvb(Context& context);
int exportMusicXml(Context& context);
// The chart as the song screen's PDF (cmd_render.cpp).
int exportPdf(Context& context);

}  // namespace cli
