#pragma once

#include <span>

#include "ui/kit/icons/icon_image_spec.h"

namespace ui::kit {

class LibraryIcons {};

inline std::span<const IconImageSpec> libraryIconImages() {
    return {};
}

}  // namespace ui::kit
