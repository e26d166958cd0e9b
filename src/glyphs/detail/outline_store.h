#pragma once

// Artwork of the kit: outlines read once from the embedded data files and then only
// read. Points are design units: fractions of the frame for frame-relative glyphs,
// canvas points for canvas components.
#include "gfx/path.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace glyphs::detail {

// One glyph in one set: the separately filled paths, in drawing order.
struct Outline {
    std::vector<gfx::Path> paths;
};

// The outline of `name` in the data file of `family` (":/glyphs/<family>.json"), in the
// hand-written or the standard set; null when the artwork is missing.
const Outline* findOutline(const char* family, const char* name, bool handwritten);

// Every glyph the kit draws whose artwork is missing, as "family/name/set".
QStringList missingArtwork();

// Parses "M x y L x y C x1 y1 x2 y2 x y Z ..." (absolute coordinates); empty on error.
gfx::Path parsePathData(const QString& text);

// Calls `visit` for every glyph of the data file ":/glyphs/<file>.json" with each of its two
// sets, standard then hand-written (undefined where the glyph has none); a file that does
// not open visits nothing.
using GlyphSetVisitor =
    std::function<void(const std::string& name, bool handwritten, const QJsonValue& set)>;
void forEachGlyphSet(const QString& file, const GlyphSetVisitor& visit);

}  // namespace glyphs::detail
