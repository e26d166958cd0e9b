/*
 * Lists the accompaniment styles, one per line with tab-separated fields, walking the families in
 * their given order and the names within each.
 */
#include "cli/cli.h"
#include "model/catalogues.h"
#include "model/text_helpers.h"
#include "styles/style_catalog.h"

namespace cli {

int runStyles(Context& context) {
    if (!context.args.isEmpty()) {
        context.err << "usage: zorvi styles\n";
        return kExitUsage;
    }
    const auto catalogue = model::stylesCatalogue();
    for (const QString& family : model::styleFamilies()) {
        for (const QString& name : catalogue.value(family)) {
            const QString display = family + QLatin1Char('-') + name;
            const QString className = model::styleAsClassName(display);
            // A catalogue name without a style record is still listed, with tempo 0 and the feel
            // "even", so the null test has to come before both reads of the record.
            const auto* record = styles::findStyleRecord(className);
            context.out << display << '\t' << className << '\t'
                        << (record ? record->defaultTempo : 0) << '\t'
                        << (record && record->isSwing ? "swing" : "even") << '\n';
        }
    }
    return kExitOk;
}

}  // namespace cli
