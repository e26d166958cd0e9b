#pragma once

// How far two drawings of one size part, for pixel tests that allow antialiasing noise.
#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace gfx_test {

// The largest difference of one colour channel over all pixels, in 8-bit levels.
inline int largestDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return worst;
}

}  // namespace gfx_test
