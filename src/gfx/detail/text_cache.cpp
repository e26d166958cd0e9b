#include "gfx/detail/text_cache.h"

#include "gfx/detail/fill_cache.h"
#include "gfx/detail/qt_font.h"

#include <QCache>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <mutex>

namespace gfx::detail {
namespace {

// A chart's title at 1280 px is about 700 x 60 pixels; a text far beyond that (a long
// line on a poster-sized page) is filled directly rather than kept.
constexpr double kMaxPixels = 1 << 20;
constexpr qsizetype kTextCacheBytes = qsizetype(16) << 20;

struct TextKey {
    QString text;
    QString family;
    bool bold = false;
    bool italic = false;
    double scaleX = 1;  // device pixels per reference-font unit
    double scaleY = 1;
    double fractionX = 0;  // the top-left corner's position within its device pixel
    double fractionY = 0;
    QRgba64 color;

    bool operator==(const TextKey&) const = default;
};

size_t qHash(const TextKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.text, key.family, key.bold, key.italic, key.scaleX, key.scaleY,
                      key.fractionX, key.fractionY, quint64(key.color));
}

// The filled text, its top-left pixel `offset` pixels from the pixel that holds the
// text's top-left corner. A null image is a text with no ink (spaces); `tooLarge` one
// that is filled directly every time.
struct TextImage {
    QImage image;
    QPoint offset;
    bool tooLarge = false;
};

std::mutex g_textMutex;
quint64 g_textHits = 0;

QCache<TextKey, TextImage>& textCache() {
    static QCache<TextKey, TextImage> images(kTextCacheBytes);
    return images;
}

TextImage rendered(const TextKey& key, const Font& font, const QColor& color) {
    const QTransform place(key.scaleX, 0, 0, key.scaleY, key.fractionX, key.fractionY);
    const QPainterPath outline = place.map(referenceTextOutline(key.text, font));
    const QRectF box = outline.boundingRect();
    TextImage out;
    if (box.isEmpty() || !std::isfinite(box.width()) || !std::isfinite(box.height())) {
        return out;
    }
    // A pixel of room on every side for the antialiased edge.
    const double left = std::floor(box.left()) - 1;
    const double top = std::floor(box.top()) - 1;
    const double width = std::ceil(box.right()) - left + 2;
    const double height = std::ceil(box.bottom()) - top + 2;
    if (width * height > kMaxPixels) {
        out.tooLarge = true;
        return out;
    }
    out.offset = QPoint(static_cast<int>(left), static_cast<int>(top));
    out.image = QImage(static_cast<int>(width), static_cast<int>(height),
                       QImage::Format_ARGB32_Premultiplied);
    out.image.fill(Qt::transparent);
    QPainter p(&out.image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.fillPath(QTransform::fromTranslate(-left, -top).map(outline), color);
    return out;
}

}  // namespace

bool drawTextThroughCache(QPainter& painter, const QString& text, Point topLeft, const Font& font,
                          const QColor& color) {
    if (!blitsLikeFills(painter)) {
        return false;
    }
    const QTransform device = painter.deviceTransform();
    const double k = referenceScale(font);
    const double x = device.m11() * topLeft.x + device.dx();
    const double y = device.m22() * topLeft.y + device.dy();
    if (!std::isfinite(x) || !std::isfinite(y) || !(k > 0)) {
        return false;
    }
    const double pixelX = std::floor(x);
    const double pixelY = std::floor(y);
    TextKey key{text,        font.family,      font.bold,
                font.italic, device.m11() * k, device.m22() * k,
                x - pixelX,  y - pixelY,       color.rgba64()};
    TextImage found;
    bool hit = false;
    {
        std::lock_guard lock(g_textMutex);
        if (const TextImage* entry = textCache().object(key)) {
            found = *entry;
            hit = true;
            ++g_textHits;
        }
    }
    if (!hit) {
        found = rendered(key, font, color);
        const qsizetype bytes = std::max<qsizetype>(found.image.sizeInBytes(), 64);
        std::lock_guard lock(g_textMutex);
        textCache().insert(std::move(key), new TextImage(found), bytes);
    }
    if (found.tooLarge) {
        return false;
    }
    if (!found.image.isNull()) {
        blitAtDevicePixel(painter, found.image, pixelX + found.offset.x(),
                          pixelY + found.offset.y());
    }
    return true;
}

quint64 textCacheHits() {
    std::lock_guard lock(g_textMutex);
    return g_textHits;
}

}  // namespace gfx::detail
