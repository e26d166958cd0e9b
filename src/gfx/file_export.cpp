/*
 * Runs a caller's drawing function against a raster, PDF or SVG canvas and saves the result. Each
 * writer builds the whole file in a QByteArray first and then passes it to writeBytes, which does
 * the disk write; writePng gets its pixels from renderImage. Failures come back as a Status,
 * except that renderImage reports them as a null image.
 */
#include "gfx/file_export.h"

#include "foundation/durable_file.h"

#include "gfx/painter_canvas.h"
#include "gfx/qt_image.h"
#include "gfx/svg_canvas.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace gfx {

namespace {

// Limit for each side in pixels, inclusive: at scale 2, a side of 8192 points still fits.
constexpr int kMaxPixels = 16384;

foundation::Error writeError(const QString& path) {
    return foundation::makeError(QStringLiteral("error.export.write"), path);
}

// The bytes are made in memory and written in one durable step, so a full disk or a
// device path never ends with a half-written or replaced file.
foundation::Status writeBytes(const QString& path, const QByteArray& bytes) {
    if (const foundation::Status written =
            foundation::writeFileDurably(path, bytes, foundation::Links::Guarded);
        !written) {
        // A file in place whose sync was not confirmed is told as such, not as a failure.
        if (written.error().key == QLatin1String("error.file.unconfirmed")) {
            return written;
        }
        // Other failures take the export key; only the detail of the original error survives.
        return foundation::makeError(QStringLiteral("error.export.write"), written.error().detail);
    }
    return foundation::Status::success();
}

}  // namespace

Image renderImage(Size size, double scale, const DrawFunction& draw, const Color& background) {
    // Rounding up keeps a partly covered last pixel: 100.2 points at scale 2 give 200.4, hence 201
    // pixels.
    const double w = std::ceil(size.width * scale);
    const double h = std::ceil(size.height * scale);
    // Tested while still doubles, since casting NaN or a huge value to int is undefined.
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1 || w > kMaxPixels ||
        h > kMaxPixels) {
        return Image();
    }
    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32_Premultiplied);
    QColor fill;
    fill.setRgbF(static_cast<float>(background.red), static_cast<float>(background.green),
                 static_cast<float>(background.blue), static_cast<float>(background.alpha));
    image.fill(fill);
    {
        QPainter painter(&image);
        // Must precede the canvas, which takes the painter's transform at construction as its
        // base. The block then destroys the canvas before the painter, and both before the image
        // is read.
        painter.scale(scale, scale);
        PainterCanvas canvas(painter);
        draw(canvas);
    }
    return imageFromQImage(image);
}

foundation::Status writePng(const QString& path, Size size, double scale, const DrawFunction& draw,
                            const Color& background) {
    const Image image = renderImage(size, scale, draw, background);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) ||
        !toQImage(image).save(&buffer, "PNG")) {
        return writeError(path);
    }
    return writeBytes(path, bytes);
}

foundation::Status writePdf(const QString& path, Size size, const DrawFunction& draw) {
    // The negated comparisons also reject NaN.
    if (!(size.width > 0) || !(size.height > 0) || !std::isfinite(size.width) ||
        !std::isfinite(size.height)) {
        return writeError(path);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        return writeError(path);
    }
    QPdfWriter writer(&buffer);
    // At 72 dots an inch one painter unit is one point, so the drawing needs no scaling.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(size.width, size.height), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer)) {
        return writeError(path);
    }
    {
        // The canvas closes open layers and restores the painter when destroyed, so its scope ends
        // before painter.end().
        PainterCanvas canvas(painter);
        draw(canvas);
    }
    // Completes the PDF; until then the bytes are not a whole document.
    painter.end();
    return writeBytes(path, bytes);
}

foundation::Status writeSvg(const QString& path, Size size, const DrawFunction& draw) {
    SvgCanvas canvas(size);
    draw(canvas);
    return writeBytes(path, canvas.toSvg().toUtf8());
}

}  // namespace gfx
