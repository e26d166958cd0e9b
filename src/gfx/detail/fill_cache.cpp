/*
 * Keeps small filled outlines as ready-made images and blits them when the same shape returns in
 * the same colour. fillThroughCache() maps the path to device pixels, moves it next to a
 * whole-pixel origin and uses the result as the key; on a miss it draws the image from that key,
 * so picture and key cannot disagree. One mutex guards the cache and the hit counter, and drawing
 * happens outside it. blitsLikeFills() must approve the painter first, since blitAtDevicePixel()
 * needs an invertible device transform.
 */
#include "gfx/detail/fill_cache.h"

#include <QCache>
#include <QColor>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <mutex>
#include <vector>

namespace gfx::detail {
namespace {

// A blit costs every pixel of the box, a fill only the covered spans: only compact,
// detailed outlines (glyphs) are worth keeping; rectangles and large sparse symbols are
// faster to fill again.
constexpr double kMaxSide = 128;
// An outline of one move, three lines and a close has five elements and so is never cached.
constexpr size_t kMinElements = 6;
// 24 MiB, counted in image bytes because each insert gives sizeInBytes() as its cost.
constexpr qsizetype kFillCacheBytes = qsizetype(24) << 20;

struct FillKey {
    std::vector<quint8> kinds;
    std::vector<double> coordinates;  // device space, relative to the image origin
    bool winding = true;
    QRgba64 color;

    bool operator==(const FillKey&) const = default;
};

// Covers the same four members as operator==; a new member that affects the picture has to go into
// both the comparison and the hash.
size_t qHash(const FillKey& key, size_t seed = 0) {
    seed = qHashBits(key.kinds.data(), key.kinds.size(), seed);
    seed = qHashBits(key.coordinates.data(), key.coordinates.size() * sizeof(double), seed);
    return qHashMulti(seed, key.winding, quint64(key.color));
}

std::mutex g_fillMutex;
quint64 g_fillHits = 0;

QCache<FillKey, QImage>& fillCache() {
    static QCache<FillKey, QImage> images(kFillCacheBytes);
    return images;
}

QPainterPath relativePath(const FillKey& key) {
    QPainterPath q;
    q.setFillRule(key.winding ? Qt::WindingFill : Qt::OddEvenFill);
    // The coordinates carry no separators, so the kinds alone decide how many are read: two for a
    // move or line, six for a cubic, none for a close. The loop in fillThroughCache() must write
    // the same counts.
    const double* c = key.coordinates.data();
    for (const quint8 kind : key.kinds) {
        switch (static_cast<Path::Kind>(kind)) {
            case Path::Kind::Move:
                q.moveTo(c[0], c[1]);
                c += 2;
                break;
            case Path::Kind::Line:
                q.lineTo(c[0], c[1]);
                c += 2;
                break;
            case Path::Kind::Cubic:
                q.cubicTo(c[0], c[1], c[2], c[3], c[4], c[5]);
                c += 6;
                break;
            case Path::Kind::Close:
                q.closeSubpath();
                break;
        }
    }
    return q;
}

QImage rendered(const FillKey& key, QSize size, const QColor& color) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.fillPath(relativePath(key), color);
    return image;
}

}  // namespace

bool blitsLikeFills(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster ||
        painter.device() == nullptr || painter.device()->devicePixelRatio() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.opacity() != 1.0 || painter.viewTransformEnabled()) {
        return false;
    }
    // Rotated or projected: rare, and left to the rasteriser.
    const QTransform device = painter.deviceTransform();
    // Up to TxScale the matrix has no shear or rotation, so callers can map a point with m11, m22
    // and the offsets alone. Mirroring still qualifies.
    return device.type() <= QTransform::TxScale && device.isInvertible();
}

void blitAtDevicePixel(QPainter& painter, const QImage& image, double x, double y) {
    // The origin is in device pixels; a widget painted into its window's backing store
    // has a redirection offset beyond the world transform, which must not apply twice.
    const QTransform world = painter.worldTransform();
    // Makes the device transform the identity for the blit. With a world scale of 2 and a
    // redirection offset of 30, the temporary world transform is a shift by -30, which the offset
    // then cancels.
    painter.setWorldTransform(painter.deviceTransform().inverted() * world);
    painter.drawImage(QPointF(x, y), image);
    painter.setWorldTransform(world);
}

bool fillThroughCache(QPainter& painter, const Path& path, FillRule rule, const QColor& color) {
    if (path.elements().size() < kMinElements || !blitsLikeFills(painter)) {
        return false;
    }
    const QTransform device = painter.deviceTransform();
    // The lookup key is rebuilt for every fill; reusing one keeps its buffers.
    thread_local FillKey key;
    key.kinds.clear();
    key.coordinates.clear();
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    const double sx = device.m11(), sy = device.m22(), dx = device.dx(), dy = device.dy();
    bool finite = true;
    for (const Path::Element& e : path.elements()) {
        key.kinds.push_back(static_cast<quint8>(e.kind));
        const int count = e.kind == Path::Kind::Cubic ? 3 : e.kind == Path::Kind::Close ? 0 : 1;
        for (int i = 0; i < count; ++i) {
            const double x = sx * e.points[i].x + dx;
            const double y = sy * e.points[i].y + dy;
            finite = finite && std::isfinite(x) && std::isfinite(y);
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
            key.coordinates.push_back(x);
            key.coordinates.push_back(y);
        }
    }
    // The size is tested before any image is allocated, and it also keeps the casts to int below
    // in range.
    if (!finite || !(maxX - minX <= kMaxSide && maxY - minY <= kMaxSide)) {
        return false;
    }
    // A pixel of room on every side for the antialiased edge.
    const double originX = std::floor(minX) - 1;
    const double originY = std::floor(minY) - 1;
    for (size_t i = 0; i < key.coordinates.size(); i += 2) {
        key.coordinates[i] -= originX;
        key.coordinates[i + 1] -= originY;
    }
    // The size follows from the relative coordinates, so it need not be in the key. For x from
    // 10.25 to 20.5 the origin is 9 and the width 21 - 9 + 2 = 14.
    const QSize size(static_cast<int>(std::ceil(maxX) - originX) + 2,
                     static_cast<int>(std::ceil(maxY) - originY) + 2);
    key.winding = rule == FillRule::NonZero;
    key.color = color.rgba64();

    QImage image;
    {
        std::lock_guard lock(g_fillMutex);
        if (const QImage* found = fillCache().object(key)) {
            // Copied while the lock is held, because another thread may evict the entry
            // afterwards. QImage shares its pixels, so the copy is cheap and keeps them alive.
            image = *found;
            ++g_fillHits;
        }
    }
    if (image.isNull()) {
        // Two threads that miss together may both draw the image; the later insert replaces an
        // equal one. The cache copies the key, so the thread's reused key can change freely, and
        // it owns the new QImage.
        image = rendered(key, size, color);
        std::lock_guard lock(g_fillMutex);
        fillCache().insert(key, new QImage(image), image.sizeInBytes());
    }
    blitAtDevicePixel(painter, image, originX, originY);
    return true;
}

quint64 fillCacheHits() {
    std::lock_guard lock(g_fillMutex);
    return g_fillHits;
}

}  // namespace gfx::detail
