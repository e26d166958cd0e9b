/*
 * Draws a contact sheet of icons, with the scale and output path read from the arguments and the
 * drawing passed to writeSheet as a callback. Unknown options, and options without their value,
 * end in a usage error.
 */
#include "cli/cli.h"
#include "cli/icon_sheet.h"
#include "cli/sheet_output.h"

namespace cli {

namespace {

const Command& iconsCommand() {
    static const Command command{"icons", "[--scale 1|2] -o sheet.png|sheet.svg",
                                 "draw a contact sheet of every icon in every state", nullptr};
    return command;
}

}  // namespace

int runIcons(Context& context) {
    double scale = 1;
    QString output;
    const QStringList& a = context.args;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QString& arg = a[i];
        const bool hasValue = i + 1 < a.size();
        if (arg == QLatin1String("--scale") && hasValue) {
            const QString v = a[++i];
            if (v != QLatin1String("1") && v != QLatin1String("2")) {
                return usageError(iconsCommand(), context);
            }
            scale = v.toDouble();
        } else if (arg == QLatin1String("-o") && hasValue) {
            output = a[++i];
        } else {
            return usageError(iconsCommand(), context);
        }
    }
    const IconSheet sheet;
    return writeSheet(context, iconsCommand(), output, sheet.size(), scale, false,
                      [&sheet](gfx::Canvas& canvas) { sheet.draw(canvas); });
}

}  // namespace cli
