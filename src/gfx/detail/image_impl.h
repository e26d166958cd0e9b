#pragma once

// Backend side of gfx::Image; included only by gfx's own .cpp files.
#include "gfx/image.h"

#include <QImage>

namespace gfx {

struct Image::Impl {
    QImage image;
};

}  // namespace gfx
