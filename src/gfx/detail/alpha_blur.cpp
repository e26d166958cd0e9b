/*
 * Builds a shadow picture from an image's alpha channel alone. The alpha values go into a float
 * buffer, are blurred by three box passes in each direction, and are then multiplied by the shadow
 * colour into a new premultiplied image. Working in floats avoids rounding to whole levels between
 * passes.
 */
#include "gfx/detail/alpha_blur.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

namespace gfx::detail {

namespace {

// Box radii whose three passes approximate a Gaussian of the given deviation.
std::vector<int> boxRadii(double sigma) {
    constexpr int kPasses = 3;
    // The ideal box width is rarely an odd whole number, so the passes mix the two nearest odd
    // widths, and m says how many use the narrower one. For sigma 2 the ideal is about 4.12, the
    // widths are 3 and 5, m is 1.5 and rounds to 2, and the radii are 1, 1 and 2.
    const double ideal = std::sqrt(12 * sigma * sigma / kPasses + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) {
        --lower;
    }
    const int upper = lower + 2;
    const double m =
        (12 * sigma * sigma - kPasses * lower * lower - 4 * kPasses * lower - 3 * kPasses) /
        (-4 * lower - 4);
    const int wide = static_cast<int>(std::lround(m));
    std::vector<int> radii;
    for (int i = 0; i < kPasses; ++i) {
        radii.push_back(((i < wide ? lower : upper) - 1) / 2);
    }
    return radii;
}

// One box pass along rows (stride 1) or columns (stride = width), edges transparent.
void boxPass(const std::vector<float>& in, std::vector<float>& out, int length, int lines, int step,
             int lineStep, int radius) {
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        const float* src = in.data() + static_cast<std::ptrdiff_t>(line) * lineStep;
        float* dst = out.data() + static_cast<std::ptrdiff_t>(line) * lineStep;
        float sum = 0;
        // Preloads the samples before index `radius`; the first turn of the main loop adds the one
        // at `radius` itself and so completes the window for pixel 0.
        for (int i = 0; i < std::min(radius, length); ++i) {
            sum += src[static_cast<std::ptrdiff_t>(i) * step];
        }
        for (int i = 0; i < length; ++i) {
            const int add = i + radius;
            const int drop = i - radius - 1;
            if (add < length) {
                sum += src[static_cast<std::ptrdiff_t>(add) * step];
            }
            if (drop >= 0) {
                sum -= src[static_cast<std::ptrdiff_t>(drop) * step];
            }
            // Divides by the full window width even where the window hangs over an edge, which is
            // what makes the outside count as transparent.
            dst[static_cast<std::ptrdiff_t>(i) * step] = sum * scale;
        }
    }
}

}  // namespace

QImage shadowImage(const QImage& source, double sigmaPx, const QColor& color) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    std::vector<float> alpha(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            alpha[static_cast<std::size_t>(y) * w + x] = static_cast<float>(qAlpha(row[x]));
        }
    }
    // Below this deviation the alpha is only tinted. Just above it boxRadii() can still return 0,
    // a box one pixel wide that changes nothing, so those passes are skipped.
    if (sigmaPx >= 0.5) {
        std::vector<float> scratch(alpha.size());
        for (const int radius : boxRadii(sigmaPx)) {
            if (radius > 0) {
                // Rows go into scratch and columns come back into alpha, so each round leaves its
                // result in alpha, where the next round and the tinting read it.
                boxPass(alpha, scratch, w, h, 1, w, radius);
                boxPass(scratch, alpha, h, w, w, 1, radius);
            }
        }
    }
    const float r = static_cast<float>(color.redF());
    const float g = static_cast<float>(color.greenF());
    const float b = static_cast<float>(color.blueF());
    const float a = static_cast<float>(color.alphaF());
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float v =
                std::clamp(alpha[static_cast<std::size_t>(y) * w + x] * a, 0.0f, 255.0f);
            // Scaling each colour component by v, the final alpha, gives the premultiplied form
            // the output format needs.
            row[x] =
                qRgba(static_cast<int>(std::lround(r * v)), static_cast<int>(std::lround(g * v)),
                      static_cast<int>(std::lround(b * v)), static_cast<int>(std::lround(v)));
        }
    }
    return out;
}

}  // namespace gfx::detail
