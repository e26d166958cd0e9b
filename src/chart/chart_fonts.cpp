/*
 * Builds each chart face as a font value of the given point size, from two families and a bold
 * flag.
 */
#include "chart/chart_fonts.h"

namespace chart {

gfx::Font helvetica(double sizePt) {
    return {QStringLiteral("Nimbus Sans"), sizePt, false, false};
}

gfx::Font helveticaBold(double sizePt) {
    return {QStringLiteral("Nimbus Sans"), sizePt, true, false};
}

gfx::Font markerFeltWide(double sizePt) {
    return {QStringLiteral("Comic Neue"), sizePt, true, false};
}

// Gives the same font as helveticaBold.
gfx::Font systemBold(double sizePt) {
    return {QStringLiteral("Nimbus Sans"), sizePt, true, false};
}

gfx::Font markerFeltThin(double sizePt) {
    return {QStringLiteral("Comic Neue"), sizePt, false, false};
}

}  // namespace chart
