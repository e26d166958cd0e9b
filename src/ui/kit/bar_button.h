#pragma once

#include <QImage>

#include <functional>
#include <memory>

class QToolButton;

namespace ui::kit {

// A flat 40 x 44 bar button showing `image` that calls `action` when clicked.
std::unique_ptr<QToolButton> barButtonItemWithCustomImage(const QImage& image,
                                                          std::function<void()> action);

}  // namespace ui::kit
