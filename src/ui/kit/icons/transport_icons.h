#pragma once

#include <span>

#include "ui/kit/icons/icon_image_spec.h"

namespace ui::kit {

class TransportIcons {};

inline std::span<const IconImageSpec> transportIconImages() {
    return {};
}

}  // namespace ui::kit
