#pragma once

#include "foundation/result.h"

#include <QString>

#include <memory>

namespace gfx {

// A raster image shared by value (copies share the pixels, which never change).
// The pixels live behind a handle so that callers need no Qt Gui types;
// gfx/qt_image.h converts to and from QImage for the backends and the interface.
class Image {
public:
    struct Impl;

    Image();
    ~Image();
    Image(const Image&);
    Image& operator=(const Image&);
    Image(Image&&) noexcept;
    Image& operator=(Image&&) noexcept;

    // Reads a PNG or JPEG file; error key "error.image.unreadable".
    static foundation::Result<Image> load(const QString& path);

    bool isNull() const;
    int widthPx() const;
    int heightPx() const;

    const Impl* impl() const { return m_impl.get(); }

    explicit Image(std::shared_ptr<const Impl> impl);

private:
    std::shared_ptr<const Impl> m_impl;
};

}  // namespace gfx
