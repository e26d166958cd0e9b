#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QToolButton;
class QWidget;

namespace ui::kit {

// A flat 40 x 44 bar button showing `image` that calls `action` when clicked.
std::unique_ptr<QToolButton> barButtonItemWithCustomImage(const QImage& image,
                                                          std::function<void()> action);

// A button of the image's size showing the image as its background and `title` over it
// in barButtonItemTextFont, white with a half-black shadow 1 px above, inside a plain
// container of the same size (what a toolbar takes); clicking calls `action`.
std::unique_ptr<QWidget> barButtonItemWithImage(const QImage& image, const QString& title,
                                                std::function<void()> action);

}  // namespace ui::kit
