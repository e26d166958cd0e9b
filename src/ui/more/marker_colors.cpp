/*
 * Turns a highlight name into a fixed opaque swatch colour and lists the known names in display
 * order.
 */
#include "ui/more/marker_colors.h"

#include <QStringList>

namespace ui::more {

gfx::Color opaquePositionMarkerColorForName(const QString& name) {
    if (name == QStringLiteral("Dark")) {
        return gfx::Color::fromHsba({0, 0, 0.7, 1});
    }
    if (name == QStringLiteral("Red")) {
        return gfx::Color::fromHsba({5.0 / 360.0, 0.44, 0.92, 1});
    }
    if (name == QStringLiteral("Yellow")) {
        return gfx::Color::fromHsba({58.0 / 360.0, 0.42, 1.0, 1});
    }
    // Light has no branch of its own, so it ends here together with unknown, empty or differently
    // cased names.
    return gfx::Color::fromHsba({0, 0, 0.87, 1});
}

const QStringList& highlightNames() {
    static const QStringList names = {QStringLiteral("Light"), QStringLiteral("Dark"),
                                      QStringLiteral("Red"), QStringLiteral("Yellow")};
    return names;
}

}  // namespace ui::more
