#pragma once

#include "foundation/result.h"
#include "gfx/canvas.h"
#include "gfx/image.h"

#include <QString>

#include <functional>

namespace gfx {

using DrawFunction = std::function<void(Canvas&)>;

// Renders a drawing of `size` points at `scale` pixels a point onto a background
// (transparent by default), antialiased. A size that is not finite or not positive
// gives a null image.
Image renderImage(Size size, double scale, const DrawFunction& draw,
                  const Color& background = Color::rgba(0, 0, 0, 0));

// Writes the drawing as a PNG; error key "error.export.write".
foundation::Status writePng(const QString& path, Size size, double scale, const DrawFunction& draw,
                            const Color& background = Color::rgba(0, 0, 0, 0));
// Writes the drawing as a one-page PDF of `size` points; error key "error.export.write".
foundation::Status writePdf(const QString& path, Size size, const DrawFunction& draw);
// Writes the drawing as SVG; error key "error.export.write".
foundation::Status writeSvg(const QString& path, Size size, const DrawFunction& draw);

}  // namespace gfx
