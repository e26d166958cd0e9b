/*
 * Keeps a QImage behind a shared pointer to const, so copying an Image copies only the handle.
 * Loading goes through imageFromQImage, and toQImage leads back.
 */
#include "gfx/image.h"

#include "gfx/detail/image_impl.h"
#include "gfx/qt_image.h"

namespace gfx {

Image::Image() = default;
Image::~Image() = default;
Image::Image(const Image&) = default;
Image& Image::operator=(const Image&) = default;
Image::Image(Image&&) noexcept = default;
Image& Image::operator=(Image&&) noexcept = default;
Image::Image(std::shared_ptr<const Impl> impl) : m_impl(std::move(impl)) {}

foundation::Result<Image> Image::load(const QString& path) {
    QImage image(path);
    if (image.isNull()) {
        return foundation::makeError(QStringLiteral("error.image.unreadable"), path);
    }
    return imageFromQImage(image);
}

bool Image::isNull() const {
    // Both cases count: a default Image has no handle, while imageFromQImage wraps even a null
    // QImage.
    return !m_impl || m_impl->image.isNull();
}

int Image::widthPx() const {
    return m_impl ? m_impl->image.width() : 0;
}

int Image::heightPx() const {
    return m_impl ? m_impl->image.height() : 0;
}

Image imageFromQImage(const QImage& image) {
    // QImage shares its pixels implicitly, so wrapping it copies none.
    return Image(std::make_shared<const Image::Impl>(Image::Impl{image}));
}

QImage toQImage(const Image& image) {
    return image.impl() ? image.impl()->image : QImage();
}

}  // namespace gfx
