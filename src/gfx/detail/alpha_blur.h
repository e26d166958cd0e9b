#pragma once

class QColor;
class QImage;

namespace gfx::detail {

// The shadow of a premultiplied ARGB image: its alpha blurred by a Gaussian of
// `sigmaPx` pixels (three box passes; pixels beyond the edges are transparent) and
// tinted with `color`, whose alpha scales the result. Same size as the source.
QImage shadowImage(const QImage& source, double sigmaPx, const QColor& color);

}  // namespace gfx::detail
