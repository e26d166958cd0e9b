/*
 * Draws a contact sheet of chart glyphs into an image or document file. The argument loop fills in
 * the sheet's set and ink, the scale and the output path, and writeSheet then gets the sheet's
 * size and a callback that draws it. Repeated options are allowed, and the last one wins.
 */
#include "cli/cli.h"
#include "cli/glyph_sheet.h"
#include "cli/sheet_output.h"

namespace cli {

namespace {

const Command& glyphsCommand() {
    static const Command command{"glyphs",
                                 "[--set standard|hand] [--ink black|white|highlight] [--scale N] "
                                 "-o sheet.png|sheet.svg|sheet.pdf",
                                 "draw a contact sheet of every chart glyph", nullptr};
    return command;
}

}  // namespace

int runGlyphs(Context& context) {
    GlyphSheet sheet;
    double scale = 2;
    QString output;
    const QStringList& a = context.args;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QString& arg = a[i];
        // An option in last place has no value, fails every branch below and ends as a usage
        // error, so a[++i] stays in range.
        const bool hasValue = i + 1 < a.size();
        if (arg == QLatin1String("--set") && hasValue) {
            const QString v = a[++i];
            if (v != QLatin1String("standard") && v != QLatin1String("hand")) {
                return usageError(glyphsCommand(), context);
            }
            sheet.handwritten = v == QLatin1String("hand");
        } else if (arg == QLatin1String("--ink") && hasValue) {
            const QString v = a[++i];
            if (v == QLatin1String("black")) {
                sheet.ink = SheetInk::Black;
            } else if (v == QLatin1String("white")) {
                sheet.ink = SheetInk::White;
            } else if (v == QLatin1String("highlight")) {
                sheet.ink = SheetInk::Highlight;
            } else {
                return usageError(glyphsCommand(), context);
            }
        } else if (arg == QLatin1String("--scale") && hasValue) {
            bool ok = false;
            scale = a[++i].toDouble(&ok);
            // Written as !(scale > 0) so that NaN is refused too, as every comparison with it is
            // false. 8 itself is allowed.
            if (!ok || !(scale > 0) || scale > 8) {
                return usageError(glyphsCommand(), context);
            }
        } else if (arg == QLatin1String("-o") && hasValue) {
            output = a[++i];
        } else {
            return usageError(glyphsCommand(), context);
        }
    }
    // The size is read only after all options have been applied to the sheet.
    return writeSheet(context, glyphsCommand(), output, sheet.size(), scale, true,
                      [&sheet](gfx::Canvas& canvas) { sheet.draw(canvas); });
}

}  // namespace cli
