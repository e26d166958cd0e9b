#pragma once

// Backend side of gfx::Font; included only by gfx's own .cpp files.
#include "gfx/font.h"

#include <QFont>
#include <QPainterPath>

namespace gfx::detail {

// Fonts are resolved at a fixed pixel size and scaled to the wanted size, so text
// measures and draws alike on every device whatever its resolution.
constexpr double kReferencePixelSize = 100.0;

QFont referenceQFont(const Font& font);
// The outline of one line of text in the reference font, its line top at y = 0
// (non-zero fill rule), in the reference font's units.
QPainterPath referenceTextOutline(const QString& text, const Font& font);
// Factor from the reference font's units to the font's size in points.
inline double referenceScale(const Font& font) {
    return (font.sizePt > 0 ? font.sizePt : 0.0) / kReferencePixelSize;
}

}  // namespace gfx::detail
